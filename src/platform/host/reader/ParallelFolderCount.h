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
// Who calls what: one thread calls Count, which starts the threads it is granted (none is
// fine: it then reads every folder itself), works with them and returns once the count is
// over and its threads have ended. Lifetimes: the threads share their state with the call, so
// a count that ends early (stopped, or `waiting` throws) returns at once and leaves no thread
// behind that could reach the caller's objects; one blocked in the kernel lets go of the rest
// when its call returns.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "ThreadStarter.h"
#include "platform/FolderTree.h"
#include "platform/host/base/UniqueFd.h"

class NameCollator;

class ParallelFolderCount {
  public:
    struct Settings {
        std::size_t Threads = 0;  // besides the calling thread
        bool UseOpenat2 = true;
        // Descriptors of folders whose sub-folders wait: a tree that needs more is too deep
        // for this count, and its caller walks it instead.
        std::size_t MostHeld = 256;
        // The volume's folders have two links exactly while they hold no sub-folder
        // (FolderLinksCountSubFolders): such a folder counts alone without being read.
        bool LeavesByLinks = false;
        std::chrono::milliseconds WaitingEvery{10};  // how often `waiting` is called
        ThreadStarter StartThread{};                 // empty: std::thread, detached
    };
    enum class Result { Counted, Stopped, TooDeep };

    // Counts the open folder `root` on `volume` into `counted`, its names ordered by
    // `collator`. Calls `waiting` with the folders found so far every WaitingEvery or so; once
    // it returns false the count stops (Stopped, and `counted` is left as it was).
    static Result Count(UniqueFd root, std::uint64_t volume, const NameCollator& collator,
                        const Settings& settings, const std::function<bool(std::size_t)>& waiting,
                        CountedFolder& counted);
};
