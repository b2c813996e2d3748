// One folder for the read-ahead to read: where it lies (its parent held open), how the walk
// will enter it and its place in the walk's order; and the read of it, by one worker.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CountedNames.h"
#include "EntryCollation.h"
#include "FolderListing.h"
#include "ReadOrigin.h"
#include "ReuseRule.h"
#include "WalkOrder.h"
#include "platform/host/base/MountTable.h"
#include "platform/host/base/UniqueFd.h"

class FolderLister;

// A folder whose sub-folders wait to be read, open for them and counted while it lives; with
// its listing when a worker read it, so that sub-folders let go of unread send the walk back
// to scheduling them; and which folder it is, where that is known of the descriptor.
class HeldFolder {
  public:
    HeldFolder(int fd, std::shared_ptr<std::atomic<std::size_t>> count,
               std::weak_ptr<const FolderListing> listing, std::optional<FolderId> id);
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    int Fd() const { return fd_.Get(); }
    const std::optional<FolderId>& Id() const { return id_; }
    // A sub-folder waiting was let go of unread: the walk schedules them when it takes the
    // listing.
    void BelowDropped() const;

  private:
    UniqueFd fd_;
    std::shared_ptr<std::atomic<std::size_t>> count_;
    std::weak_ptr<const FolderListing> listing_;
    std::optional<FolderId> id_;
};

// What a walk enters: the same for every folder scheduled from one of its listings. With an
// order, the walk enters each folder's sub-folders in the order of that collation, and its
// listings carry it.
struct WalkShape {
    std::string Pattern;
    std::int32_t Mask = 0;
    SearchDetail Detail = SearchDetail::Kind;
    std::uint64_t Volume = 0;
    std::shared_ptr<EntryCollation> Order;
};

// The key of a folder's read: its hash (ChildHash) and the detail it is read in.
inline std::uint64_t ReadKey(std::uint64_t hash, SearchDetail detail) {
    return hash * 2 + (detail == SearchDetail::Full ? 1 : 0);
}

struct ReadTask {
    std::shared_ptr<HeldFolder> Parent;
    std::string HostName;
    std::shared_ptr<const std::string> HostPath;  // only where mount points lie below
    std::uint64_t Hash = 0;
    std::uint64_t Key = 0;
    std::shared_ptr<const WalkShape> Shape;
    WalkPlace At;
};
using ReadTasks = std::vector<std::unique_ptr<ReadTask>>;

// What one read found: the listing (none when the folder could not be read), its bytes, the
// tasks of the folders below it that the walk enters, the folder's descriptor where it was
// asked to keep one for the walk, and where it was read, where its parent is known.
struct FolderRead {
    std::shared_ptr<FolderListing> Listing;
    std::size_t Bytes = 0;
    ReadTasks Below;
    UniqueFd Open;
    std::unique_ptr<const ReadOrigin> Origin;
};

// How the read-ahead reads: shared by its workers, read-only.
struct ReadSettings {
    const MountTable& Mounts;
    bool UseOpenat2 = true;
    std::size_t MostHeld = 0;  // folders held open for their sub-folders, at most
    std::shared_ptr<std::atomic<std::size_t>> Held;
    // The walk's latest search begun (ReadOrigin's Since): written by the walk, read by workers.
    std::shared_ptr<std::atomic<std::uint64_t>> LatestSearch;
    // The names the nested count read of folders, taken for a read in full where they hold.
    std::shared_ptr<CountedNames> Named;
};

// True when a walk of `shape` enters the entry `name` of the attributes `attr`.
bool Enters(const WalkShape& shape, std::int32_t attr, std::string_view name);
// True when a walk of `shape` enters one of `entries`.
bool EntersAny(const WalkShape& shape, const ListedEntries& entries);

// Of one folder's sub-folders, the most read ahead: a task costs some 400 bytes until the walk
// passes it, so a folder of 100,000 sub-folders would hold 40 MB of them. The walk reads
// those past the first kMostTasksBelow itself.
inline constexpr std::size_t kMostTasksBelow = 4096;

// The tasks of the first kMostTasksBelow folders in `listing` that a walk of `shape` enters, in
// the order it enters them (the collated one where the listing carries the shape's),
// below the folder open as `parent` whose hash is `hash` and whose host path (where mount
// points lie below) is `hostPath`; their places are left to the caller.
ReadTasks TasksBelow(const std::shared_ptr<HeldFolder>& parent, std::uint64_t hash,
                     const std::string* hostPath, const std::shared_ptr<const WalkShape>& shape,
                     const FolderListing& listing, const ReadSettings& settings);

// Reads the task's folder as the walk will ask for it, its start timed by `rule` (from the
// names the nested count read of it, where the rule proves they still hold), in the
// shape's order by `collator`'s copy, and makes ready the tasks below it while fewer than
// MostHeld folders are held; with `keepOpen`, keeps the descriptor of a folder the walk enters
// folders below. Lets go of the parent.
FolderRead ReadFolder(ReadTask& task, FolderLister& lister, ThreadCollator& collator,
                      const ReadSettings& settings, const ReuseRule& rule, bool keepOpen);

// Gives `listing` the order of `collation` by `collator` (the calling thread's copy), in the
// room the caller lends.
void Collate(FolderListing& listing, const EntryCollation& collation, const NameCollator& collator,
             CollationRoom& room);
