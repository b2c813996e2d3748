// The one cache of the host's walk engine: the listings read of folders, found again by the
// folder's identity, within a memory budget.
//
// What is reused, and when that is sound. A listing of folder F read from time R (the coarse
// real time taken before its first entry was read) stands for F's entries while F is the same
// folder (same mount and inode), still has a name, and both its modification and its status-
// change times lie well before R (ReuseRule's slack: FAT stamps to two seconds, and the kernel
// stamps by a coarse clock). Adding, removing or renaming an entry moves both times past R,
// and so does setting the modification time back (as tar, cp -a and rsync -a do), since that
// moves the status-change time; a folder made anew in the place of one removed was stamped
// when it was made. Folder times prove names and kinds, never sizes: a size in a listing is
// the size when it was read, so every listing, by kind or in full, is let go when the program
// waits for input between two commands and none outlives the scan that read it.
//
// When it is checked: once per search that lists a folder, against one statx of the folder
// (FolderState); the look-ups of names that follow in the same folder use the listing that
// search took (HostFileSystem), which also answers a name that is gone without reading the
// folder again.
//
// Who calls what: only the walking thread (the user-interface thread) calls this class.
// Lifetimes: a listing is shared (SharedListing) by the cache and the searches that use it, so
// a listing evicted, replaced or cleared stays whole for a search still giving its entries.
#pragma once

#include <cstddef>
#include <deque>
#include <unordered_map>

#include "FolderListing.h"
#include "ReuseRule.h"

class FolderCache {
  public:
    static constexpr std::size_t kDefaultBudgetBytes = 32u << 20;

    explicit FolderCache(ReuseRule rule = {}, std::size_t budgetBytes = kDefaultBudgetBytes);

    const ReuseRule& Rule() const { return rule_; }
    // The listing kept of the folder `now` when the rule proves it current and it holds
    // `detail` (a full listing holds a by-kind one when `fullServesKind`); else nullptr.
    SharedListing Current(const FolderState& now, SearchDetail detail, bool fullServesKind) const;
    // The listing kept of the folder `id`, current or not: what it held when it was read.
    SharedListing AsItStood(const FolderId& id) const;
    // Keeps `listing` in place of any other of the same folder; the oldest go beyond the budget.
    void Keep(SharedListing listing);
    void Clear();

    std::size_t Bytes() const { return bytes_; }
    std::size_t Count() const { return kept_.size(); }

  private:
    struct Slot {
        SharedListing Listing;
        std::size_t Bytes = 0;
        std::uint64_t Serial = 0;
    };
    void Evict(const FolderId& id);

    ReuseRule rule_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t serial_ = 0;
    std::unordered_map<FolderId, Slot, FolderIdHash> kept_;
    std::deque<std::pair<FolderId, std::uint64_t>> order_;  // oldest first; stale ones skipped
};
