// The order of a folder's entries that a walk reporting them sorted by a collator asks for: by
// the collator's comparison of their names, a folder's name with "\" after it, so that the
// folders and the files of one listing are each in order whatever the other kind between them.
// Made on the walking thread, with a copy of the collator for each thread that orders with it:
// a collator is never shared by two threads (the copies are made from one kept for that alone,
// under the lock).
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ListedEntries.h"

class NameCollator;

class EntryCollation {
  public:
    // Copies `collator`; `id` tells this collation from every other one the file system made.
    EntryCollation(const NameCollator& collator, std::uint64_t id);
    ~EntryCollation();
    EntryCollation(const EntryCollation&) = delete;
    EntryCollation& operator=(const EntryCollation&) = delete;

    std::uint64_t Id() const { return id_; }
    // True when `collator` orders every pair of names as this collation does.
    bool Orders(const NameCollator& collator) const;
    // The walking thread's copy.
    const NameCollator& ForWalk() const { return *forWalk_; }
    // A copy for the calling thread alone, as long as this lives; nullptr when none can be made.
    const NameCollator* Take();

  private:
    const std::uint64_t id_;
    std::unique_ptr<const NameCollator> forWalk_;
    std::mutex mutex_;
    std::unique_ptr<const NameCollator> source_;  // copied under the lock, never compared with
    std::vector<std::unique_ptr<const NameCollator>> taken_;
};

// Room for the keys of two folders compared, lent by the thread that orders: a comparison makes
// no text of its own, and no key is kept for an entry.
struct CollationRoom {
    std::string First;
    std::string Second;
};

// One thread's copy of the collation it orders listings with, taken once per collation.
class ThreadCollator {
  public:
    // The copy of `collation`'s collator for this thread; nullptr when none is left.
    const NameCollator* For(const std::shared_ptr<EntryCollation>& collation);

    CollationRoom Room;

  private:
    std::shared_ptr<EntryCollation> collation_;
    const NameCollator* collator_ = nullptr;
};

// The positions of `entries` in the collation's order by `collator`; entries it ties keep their
// listing order.
std::vector<std::uint32_t> CollatedOrder(const ListedEntries& entries, const NameCollator& collator,
                                         CollationRoom& room);
