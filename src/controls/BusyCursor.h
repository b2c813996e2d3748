// The program-wide busy cursor: shown once however often it is asked for, and taken away by
// Restore or by the end of the BusyCursorScope that showed it, whichever comes first.
#pragma once

class BusyCursor {
  public:
    BusyCursor() = default;
    ~BusyCursor() { Restore(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    void Show();
    void Restore();
    bool Shown() const { return pushed_ > 0; }

  private:
    // Qt's override cursors stack; this counts ours so Restore takes away exactly those.
    int pushed_ = 0;
};

// Shows the busy cursor for a handler and restores it on every way out of it.
class BusyCursorScope {
  public:
    explicit BusyCursorScope(BusyCursor& cursor) : cursor_(cursor) { cursor_.Show(); }
    ~BusyCursorScope() { cursor_.Restore(); }
    BusyCursorScope(const BusyCursorScope&) = delete;
    BusyCursorScope& operator=(const BusyCursorScope&) = delete;

  private:
    BusyCursor& cursor_;
};
