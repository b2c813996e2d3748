// The nested count of the full-tree report on threads: every folder of a tree counted as a
// folder-only tree scan enters it, each folder read once, in no particular order.
//
// How: a thread reads a folder's names (one getdents pass; the kind from each entry, a status
// check only where the host does not give it), sorts its sub-folders as the scan does and
// hands each on as a task, but one whose links say it holds no sub-folder; a folder's count is one
// plus its sub-folders' counts, added up as each sub-tree ends, as gdu sums its tree. A folder is
// opened from its parent's descriptor, never through a link nor onto another volume; one that will
// not open or be read counts alone, with nothing below it, as the scan finds it empty.
//
// Who calls what: one thread makes the count, which starts the threads it is granted, and may
// go on with other work while they count; Finish then works with them until the count is over
// (with none granted it reads every folder itself). Lifetimes: the threads share their state
// with the count, never the caller's objects (each has its own copy of the order), so a count
// destroyed before its end (stopped, or `waiting` throws) returns at once and leaves nothing
// behind that could reach them; one blocked in the kernel lets go of the rest when its call
// returns. A count destroyed after its end waits until its threads have ended, so a count in a
// changing tree, made many times, piles none up.
//
// The names it reads of the folders below the one counted may be kept for the read-ahead
// (CountedNames.h), which then lists none of those folders again.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "CountedNames.h"
#include "ReuseRule.h"
#include "ThreadStarter.h"
#include "platform/FolderTree.h"
#include "platform/host/base/UniqueFd.h"

class NameCollator;
struct CountState;
struct CountReader;

class ParallelFolderCount {
  public:
    struct Settings {
        std::size_t Threads = 0;  // besides the one that calls Finish
        bool UseOpenat2 = true;
        // Descriptors of folders whose sub-folders wait: a tree that needs more is too deep
        // for this count, and its caller walks it instead.
        std::size_t MostHeld = 256;
        // The volume's folders have two links exactly while they hold no sub-folder
        // (FolderLinksCountSubFolders): such a folder counts alone without being read.
        bool LeavesByLinks = false;
        std::chrono::milliseconds WaitingEvery{10};  // how often `waiting` is called
        ThreadStarter StartThread{};                 // empty: std::thread, detached
        // Where given, the names of each folder read below the one counted are kept there
        // while they fit, each read's start taken by `Rule`'s clock.
        std::shared_ptr<CountedNames> KeepNames{};
        ReuseRule Rule{};
    };
    enum class Result { Counted, Stopped, TooDeep };

    // Begins to count the open folder `root` on `volume`, its names ordered by `collator`, on
    // the threads it is granted.
    ParallelFolderCount(UniqueFd root, std::uint64_t volume, const NameCollator& collator,
                        const Settings& settings);
    ~ParallelFolderCount();
    ParallelFolderCount(const ParallelFolderCount&) = delete;
    ParallelFolderCount& operator=(const ParallelFolderCount&) = delete;

    // The threads granted.
    std::size_t Threads() const { return threads_; }
    // True once the count is over: Finish then returns at once.
    bool Over() const;
    // The folders found so far.
    std::size_t Found() const;
    // Counts with the threads until the count is over, into `counted`. Calls `waiting` with
    // the folders found so far every WaitingEvery or so; once it returns false the count
    // stops (Stopped, and `counted` is left as it was).
    Result Finish(const std::function<bool(std::size_t)>& waiting, CountedFolder& counted);

  private:
    std::shared_ptr<CountState> state_;
    std::unique_ptr<CountReader> reader_;  // the calling thread's
    std::size_t threads_ = 0;
};
