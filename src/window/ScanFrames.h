// Paces what a scan shows: a frame is due every 33 ms, and the scan writes its texts into the
// window only then, so that neither its pumping nor its own repaints turn into repainting.
#pragma once

#include <cstdint>

class QWidget;

class ScanFrames {
  public:
    explicit ScanFrames(QWidget& window) : window_(window) {}

    // A scan begins: its first frame is due one frame from now; its first entry reads the clock.
    void Begin();
    // The last frame is one frame old: the scan may show its progress, and Tick paints it.
    bool Due() const { return lastFrameMs_ != kNoFrame && NowMs() - lastFrameMs_ >= kFrameMs; }
    // As Due, for a walk that asks at every entry it hands over, `folder` telling whether the
    // entry is a folder: the clock is read at every kEntriesPerLook-th entry only, and at the
    // one after a folder, since the walk reads a folder's listing before its first entry and
    // may wait for the disk there. Between two readings the walk hands over only entries it
    // holds: a frame is late by a few of those at most.
    bool DueAtEntry(bool folder);
    // When a frame is due, paints what changed in the window since the last one, at once.
    void Tick();
    // The scan is over: no frame is due any more.
    void End();
    // Lays out and paints the whole window at once, without handling any input.
    void PaintNow();

  private:
    static constexpr std::int64_t kFrameMs = 33;
    static constexpr std::int64_t kNoFrame = -1;
    static constexpr int kEntriesPerLook = 16;

    // Milliseconds of a monotonic clock, a coarse one where the system has it: the summary
    // asks at every entry, and a clock of a few milliseconds' resolution is read in a seventh
    // of the time of a precise one, good enough for frames of 33 ms.
    static std::int64_t NowMs();
    // Controls post their layout requests (the grid's scroll bar after new rows): they are
    // carried out before painting, as the event loop would.
    static void LayOut();

    QWidget& window_;
    std::int64_t lastFrameMs_ = kNoFrame;
    int entriesToLook_ = 0;  // entries of DueAtEntry before its next reading of the clock
};

// Paces a window's frames for as long as a scan runs, however it ends.
class ScanFramesScope {
  public:
    explicit ScanFramesScope(ScanFrames& frames) : frames_(frames) { frames_.Begin(); }
    ~ScanFramesScope() { frames_.End(); }
    ScanFramesScope(const ScanFramesScope&) = delete;
    ScanFramesScope& operator=(const ScanFramesScope&) = delete;

  private:
    ScanFrames& frames_;
};
