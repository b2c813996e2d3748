// Every entry of one folder but "." and "..", as one read of it found them, in the listing
// order, with the detail of the read and the time it began.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <atomic>
#include <cstddef>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FolderState.h"
#include "ListedEntries.h"
#include "platform/FileSystem.h"

class FolderListing {
  public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    FolderId Id;
    SearchDetail Detail = SearchDetail::Kind;
    timespec ReadStart{};
    bool ReadAhead = false;  // by a worker
    // Whether the folders below it that a walk enters wait to be read ahead, or there are
    // none: a worker sets it once they wait and clears it when one is let go of unread, so
    // that the walk schedules them itself when it first takes the listing.
    mutable std::atomic<bool> BelowScheduled = false;
    ListedEntries Entries;

    // The entry named exactly `name`, else the first in listing order equal to it without
    // regard to case; kNone when there is none. Look-ups in listing order find each name next
    // to the one before; the first one ignoring case indexes the listing, so every later one
    // is a binary search. Only the walking thread may call it.
    std::size_t Find(std::string_view name) const;
    // What the listing takes in memory, the block it shares with its count of owners
    // included, for the cache's budget.
    std::size_t Bytes() const;

  private:
    struct Folded {
        std::u32string Name;
        std::size_t Position;
    };
    mutable std::vector<Folded> folded_;  // by folded name, then position; empty until asked
    mutable std::size_t next_ = 0;        // just past the entry found last
};

using SharedListing = std::shared_ptr<const FolderListing>;
