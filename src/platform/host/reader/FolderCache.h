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
// (FolderState), unless it was read since a search around it began (below); the look-ups of
// names that follow in the same folder use the listing that search took (HostFileSystem),
// which also answers a name that is gone without reading the folder again.
//
// Read since a search around it began. A search gives its folder as the folder stood at one
// moment since the search began (its listing); a walk that searches the folders below it
// while it is open (each search inside the one around it) gets each of them as it stood at
// one moment since that outer search began, the moment the walk's own read would take; no walk
// of a tree that changes meanwhile sees it at one instant. A worker's read of a folder below
// that began after such a search did, still open (the read notes the walk's latest search
// begun before it opens the folder: ReadOrigin), is such a moment, whichever listing it was
// scheduled from, and it opened the folder by its name from the very folder that the walk's
// chain holds above it (the same mount and inode as the walk reached it). So its listing
// stands for the walk's first search of that folder without a statx of the walk's, and the
// status the worker took of the folder it opened stands for the walk's: its identity and mount
// (opened through no link, onto no other mount, as the walk opens), and the record of ".".
// The walk checks as above every listing of which that cannot be said: one read before every
// search still open around its folder began (the search it was scheduled from may have ended:
// a search of the folder above that began after the read is another moment, and a change
// between two searches of a folder always shows; a summary counts its folder's files in one
// search and walks below it from a second, and a read made between the two is looked at), one
// read before the latest wait for input (a box may stay open for long), one taken before (a
// second search of the folder), one read from a descriptor not known to be of the folder the
// walk listed, and the walk's own.
//
// Read ahead. Worker threads (ReadAhead.h) read the folders below the ones a walk lists,
// ahead of it, and keep each finished listing here, not yet taken; the walk takes it once it
// reaches the folder and the rule proves it current. Listings not yet taken are the read-
// ahead's memory budget; taken ones stay, within a budget of their own, for a later walk of
// the same folders within the command (a count of folders, then the scan of them, or a
// folder listed twice), the ones taken longest ago going first, but for the one taken last,
// which the walk's visit holds anyway. That budget is kept each time
// a listing is kept (mostly by a worker, which frees what goes too, so the walk's taking stays
// short): in between, taken listings pass it by at most what was read ahead.
//
// Descriptors. A worker that read a folder with sub-folders may keep its descriptor with the
// listing, within a budget of descriptors (DefaultMostOpen); the walk's first taking hands it
// over, and the walk then goes below the folder without opening it again by its name. That
// stands for the walk's own open: the descriptor is of the folder the listing was read of,
// and the taking has just proved that the folder now at the name is that one (mount and
// inode), or, for a listing read during a search still open, the folder the walk goes below
// is the one that listing gives. A descriptor never outlives its listing's slot, and none is
// kept while the program waits inside a command (KeepDescriptors).
//
// Who calls what: every member may be called from any thread; one lock guards the cache. The
// members the walk calls take it ahead of the workers' KeepAhead (FavouredMutex).
// Lifetimes: a listing is shared (SharedListing) by the cache and the searches that use it, so
// a listing evicted, replaced or cleared stays whole for a search still giving its entries.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "FavouredMutex.h"
#include "FlatMap.h"
#include "FolderListing.h"
#include "ReadOrigin.h"
#include "ReuseRule.h"
#include "platform/host/base/UniqueFd.h"

class FolderCache {
  public:
    // Of listings taken: a walk that comes back to its folders soon finds them; a walk in full
    // after one by kind reads them again anyway.
    static constexpr std::size_t kDefaultTakenBytes = 6u << 20;

    explicit FolderCache(ReuseRule rule = {}, std::size_t takenBytes = kDefaultTakenBytes,
                         std::size_t mostOpen = DefaultMostOpen());
    // Of descriptors kept with listings read ahead: a share of the process's limit of open
    // files, at most kMostOpen.
    static constexpr std::size_t kMostOpen = 2048;
    static std::size_t DefaultMostOpen();

    // What keeping `listing` takes: the listing and its place in the cache.
    static std::size_t KeptBytes(const FolderListing& listing);

    const ReuseRule& Rule() const { return rule_; }
    // The listing kept of the folder `now` when the rule proves it current and it holds
    // `detail` (a full listing holds a by-kind one when `fullServesKind`), now taken; else
    // nullptr, and a listing kept of it goes: the folder is read again, and a wide one is not
    // held twice meanwhile. `first` tells whether it was taken now for the first time; then
    // `open` gets the folder's descriptor where one was kept with it.
    SharedListing Take(const FolderState& now, SearchDetail detail, bool fullServesKind,
                       bool& first, UniqueFd& open);
    // The listing read ahead and not taken yet by the key `key` (ReadKey), of the folder named
    // `hostName` in the folder `parent`, by a read begun once the walk's search `since` had
    // (ReadOrigin): taken now for the first time, `state` the folder as the read found it and
    // `open` its descriptor where one was kept. Else nullptr and nothing changes; `known`
    // tells whether a listing read ahead by that key is kept at all.
    SharedListing TakeReadInSearch(std::uint64_t key, const FolderId& parent,
                                   std::string_view hostName, std::uint64_t since,
                                   FolderState& state, UniqueFd& open, bool& known);
    // The listing kept of the folder `id`, current or not: what it held when it was read.
    SharedListing AsItStood(const FolderId& id) const;
    // Keeps `listing`, taken by the walk now, in place of any other of the same folder; the
    // listings taken longest ago go beyond the budget of taken ones.
    void Keep(SharedListing listing);
    // Keeps `listing`, read ahead of the walk and not taken yet, of `bytes`, when nothing was
    // dropped since `generation`: true when it is kept. With it `open`, the descriptor of its
    // folder, while the budget of descriptors has room; else that closes. With `origin` the
    // walk may take it by that (TakeReadInSearch).
    bool KeepAhead(SharedListing listing, std::size_t bytes, std::uint64_t generation,
                   UniqueFd open = {}, std::unique_ptr<const ReadOrigin> origin = {});
    // Whether a descriptor given now with a listing read ahead would likely be kept.
    bool WantsOpen() const;
    // False closes every descriptor kept and keeps none until it is true again.
    void KeepDescriptors(bool keep);
    // Moves on with every dropping below: reads begun before are not kept.
    std::uint64_t Generation() const;
    // Lets every listing go.
    void Forget();
    // Lets every listing read ahead and not taken go.
    void DropAhead();

    // The memory of the listings read ahead and not taken yet.
    std::size_t AheadBytes() const;
    std::size_t Count() const;
    // The descriptors kept with listings, and the most kept.
    std::size_t OpenCount() const;
    std::size_t MostOpen() const { return mostOpen_; }

  private:
    struct Slot {
        SharedListing Listing;
        std::size_t Bytes = 0;
        std::uint64_t Serial = 0;                  // of its taking; 0 while not taken
        UniqueFd Open;                             // of its folder, until the first taking
        std::unique_ptr<const ReadOrigin> Origin;  // of a listing read ahead
        std::uint64_t Key = 0;                     // the origin's, at hand without it
    };
    // Listings and descriptors let go of under the lock, freed after it: a listing in full of
    // a wide folder takes long to free, and the walk and the workers wait for the lock.
    using Gone = std::vector<Slot>;
    using Kept = FlatMap<FolderId, Slot, FolderIdHash>;
    // Lets the slot of `id` go.
    void Evict(const FolderId& id, Slot& slot, Gone& gone);
    // Lets the listing of `id` in `slot` go, and its bytes from the counts.
    void Release(const FolderId& id, Slot& slot, Gone& gone);
    void KeepLocked(SharedListing listing, bool taken, std::size_t bytes, UniqueFd open,
                    std::unique_ptr<const ReadOrigin> origin, Gone& gone);
    // The place of `id`'s slot among the listings read ahead by their origins' keys goes.
    void Unindex(const FolderId& id, const Slot& slot);
    // Its origin and its place by the origin's key stay with it: the memory of what a worker
    // made is freed by the one that lets the slot go, mostly a worker.
    void MarkTaken(const FolderId& id, Slot& slot);
    // The slot's first taking: marked taken, its descriptor handed over into `open`.
    void TakeFirst(const FolderId& id, Slot& slot, UniqueFd& open);
    // Lets the listings taken longest ago go while those taken pass the budget, and the places
    // of listings gone once they outnumber those kept: while OverTaken.
    void TrimTaken(Gone& gone);
    bool OverTaken() const { return TakenOverBudget() || PlacesOutnumberKept(); }
    // The listings taken pass their budget, and more than the last one taken is kept.
    bool TakenOverBudget() const;
    // The places in the order of takings outnumber the listings kept, by far.
    bool PlacesOutnumberKept() const;

    const ReuseRule rule_;
    const std::size_t takenBudget_;
    const std::size_t mostOpen_;
    mutable FavouredMutex mutex_;
    std::size_t bytes_ = 0;
    std::atomic<std::size_t> aheadBytes_ = 0;  // read without the lock, written under it
    std::uint64_t serial_ = 0;
    std::atomic<std::uint64_t> generation_ = 0;  // read without the lock, written under it
    std::atomic<std::size_t> open_ = 0;          // read without the lock, written under it
    std::atomic<bool> keepOpen_ = true;          // read without the lock, written under it
    Kept kept_;
    // The listings read ahead with an origin, by its key, until they go (a taken one stays).
    FlatMap<std::uint64_t, FolderId, std::hash<std::uint64_t>> byKey_;
    // Taken listings, first taken first; places of listings gone since are skipped.
    std::deque<std::pair<FolderId, std::uint64_t>> taken_;
};
