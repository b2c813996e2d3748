// The tree scanner's events of a full-tree report kept back in order, each with what was looked
// up when it came, to be handed on later as if they came then. The paths are kept front-coded
// (what a path shares with the one before is kept once), so a folder's files take their names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SearchRec.h"

class HeldScanEvents {
  public:
    enum class Kind : std::uint8_t { Entered, File, Left };

    // The events take at most about `bytes`, given at the first one and back at the last.
    explicit HeldScanEvents(std::size_t bytes) : bytes_(bytes) {}

    // The scan entered `folder`; with its own blocks (`allocated`), and whether it is the
    // mount point of another volume, where counting by disk usage looked them up.
    void Entered(std::string_view folder, std::uint64_t allocated, bool otherVolume);
    // The scan reported the file `path`; `found` tells whether its look-up found `rec`.
    void File(std::string_view path, bool found, const TSearchRec& rec);
    // The scan left its innermost open folder; `complete` unless it was stopped.
    void Left(bool complete);

    // The folders entered and not left.
    std::size_t Open() const { return open_; }
    // True once the room is nearly taken: the events are due to be handed on.
    bool Full() const;
    void Clear();

    // One event handed back: the path of an entered folder or a file, and for a file its
    // look-up; for a folder its blocks in `Rec.Usage.Allocated`.
    struct Event {
        Kind What = Kind::Entered;
        bool Flag = false;  // Entered: another volume; File: found; Left: complete
        const std::string* Path = nullptr;
        const TSearchRec* Rec = nullptr;
    };
    // Hands each event to `handle` in order, then forgets them all; `handle` may throw, and
    // those not handed on are forgotten all the same.
    template <class Handle>
    void HandOn(Handle&& handle) {
        const Forget forget{*this};
        std::string path;
        TSearchRec rec;
        for (const Held& held : events_) {
            Unpack(held, path, rec);
            handle(Event{held.What, held.Flag, &path, &rec});
        }
    }

  private:
    struct Held {
        std::uint32_t Shared = 0;   // of the path before
        std::uint32_t PathEnd = 0;  // in text_, where the rest of the path ends
        std::uint32_t NameEnd = 0;  // the record's name after it; none: the path's last name
        Kind What = Kind::Entered;
        bool Flag = false;
        std::int32_t Time = 0;
        std::int32_t Attr = 0;
        std::int64_t Size = 0;
        FileUsage Usage;
    };
    struct Forget {
        HeldScanEvents& Events;
        ~Forget() { Events.Clear(); }
    };
    Held& Add(Kind what, std::string_view path);
    // Rebuilds the event's path from the one before (`path`) and its record.
    void Unpack(const Held& held, std::string& path, TSearchRec& rec) const;

    // Of a path's new part, at most, that the room of the text keeps free: more makes it grow.
    static constexpr std::size_t kPathRoom = std::size_t{64} << 10;

    const std::size_t bytes_;
    std::vector<Held> events_;
    std::string text_;
    std::string last_;  // the path of the last event held
    std::size_t open_ = 0;
};
