// Worker threads that read folders ahead of a walk into the folder cache (FolderCache.h says
// what is reused and when): each opens a folder from its parent's descriptor, reads it in the
// detail the walk will ask for and keeps the listing, then does the same for the folders
// below it that the walk will enter. They take the pending folder that comes first in the
// walk's order (WalkOrder.h), so they stay just ahead of it, and stop at a budget of listings
// not yet taken and of descriptors held. Workers never touch the walk's own state and report
// failure only by keeping no listing: the walk then reads the folder itself and meets the same
// error.
//
// Who calls what: the walking thread calls every member; the workers run on their own.
// Lifetimes: the workers share the cache and their own state with this object, so destroying
// it asks them to end and does not wait for one blocked in the kernel (a hung network mount);
// each lets go of everything as soon as its current call returns.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "FolderCache.h"
#include "platform/host/base/MountTable.h"

class ReadAhead {
  public:
    struct Settings {
        std::size_t Threads = 0;
        bool UseOpenat2 = true;
        std::size_t BudgetBytes = 4u << 20;  // of listings read ahead and not taken yet
        std::size_t MostHeld = 256;          // descriptors of folders whose sub-folders wait
    };

    // The workers of a process: BRACKENFELL_THREADS when set (0: none, the walk reads every
    // folder itself), else the CPUs the process may run on, at most kMostThreads: the walk
    // takes one listing at a time, and past eight workers on the standard tree it is the walk
    // that sets the pace, while each more worker costs every mode a little in hand-offs.
    static constexpr std::size_t kMostThreads = 8;
    static std::size_t DefaultThreads();

    ReadAhead(std::shared_ptr<FolderCache> cache, const MountTable& mounts, Settings settings);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The folder the walk just listed: its descriptor given by `fd` (asked only when some of
    // it is read ahead; -1 when it cannot be opened), named by `hash` (ChildHash), `depth`
    // folders below its drive's root on `volume`, with the host path `hostPath`. Its
    // sub-folders in `listing`, and below them every folder a walk by `pattern` and `mask`
    // enters, are read ahead in `detail`, in the order of the listing.
    void Schedule(const std::function<int()>& fd, std::uint64_t hash, std::size_t depth,
                  std::uint64_t volume, std::string_view hostPath, const FolderListing& listing,
                  std::string_view pattern, std::int32_t mask, SearchDetail detail);
    // The walk is about to read the folder `hash` in `detail`: a read of it under way ends
    // first (its listing is then in the cache); one not begun is left to the walk.
    void Claim(std::uint64_t hash, SearchDetail detail);
    // Hands out no further folder and lets go of every one waiting; with `forget`, what reads
    // under way find is dropped, else kept. The next Schedule goes on.
    void Pause(bool forget);

    std::size_t Threads() const;
    // Workers inside a read at this moment.
    std::size_t Busy() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};
