// The worker threads that read folders ahead of a walk into the folder cache (FolderCache.h
// says what is reused and when), and the one lock around their queue (ReadQueue.h decides
// what is read next). Workers take the waiting folder the walk enters first, so they stay
// just ahead of it, within a budget of listings not yet taken and of descriptors held. A
// worker reports failure only by keeping no listing: the walk then reads the folder itself
// and meets the same error.
//
// Who calls what: the walking thread calls every member; the workers run on their own and
// never touch the walk's state. A walk that waits for a worker's read of the folder it needs
// while every worker reads reads a folder that waits meanwhile, as a worker does (with one
// worker the two would otherwise read one folder at a time). The lock guards the queue and the
// counts of workers waiting and reading; nothing else is shared but the cache (its own lock) and
// the count of folders held (atomic). Wake-ups: a worker sleeps only while nothing waits, the
// queue is paused, the listings read ahead fill the budget, or every slot is taken (ReadSlots.h).
// The walk wakes one when it schedules folders or takes a listing that makes room again (a
// worker short of room says so before it looks at the room a last time, so the walk's taking and
// the worker's sleep cannot miss each other); a worker wakes one when its read found folders or
// waited in the kernel (a slot more), and when it takes a task while more wait. No timer stands
// in for a wake-up.
// Threads: the base at the first schedule, as many as the system grants, down to none (with
// none the walk reads every folder itself, with the same results); then, while reads wait in
// the kernel, more up to the most: a worker that would wake one where none sleeps starts one,
// until the system refuses a thread.
// Lifetimes: the workers share the cache and the pool's state with this object, so destroying
// it asks them to end and does not wait for one blocked in the kernel (a hung network mount);
// each lets go of everything once its current call returns.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "EntryCollation.h"
#include "FolderCache.h"
#include "FolderLister.h"
#include "ReadTask.h"
#include "ThreadCounts.h"
#include "ThreadStarter.h"
#include "platform/host/base/MountTable.h"

class ReadAhead {
  public:
    using ThreadStarter = ::ThreadStarter;
    // What the kernel counted of the calling thread so far (ThreadCounts.h).
    using WaitCounter = std::function<ThreadCounts()>;

    // How many workers read at once: `Base` while reads return at once, and one more for each
    // worker whose reads wait in the kernel, up to `Most` (ReadSlots.h). A base of 0: none.
    // ReadSlots.h says how a read is found to wait: it took SlowRead or more, and across it the
    // thread's counts (CountWaits) show that it slept and read from storage, and did not fault.
    struct Workers {
        std::size_t Base = 0;
        std::size_t Most = 0;
        std::chrono::nanoseconds SlowRead = std::chrono::microseconds(100);
        WaitCounter CountWaits;  // empty: CountThread
        // The CPUs the process may run on. With no more than the base, the walk has no CPU of
        // its own while the workers read, so it does not look at a read it waits for (that
        // keeps a CPU from the worker): it reads a folder itself, or sleeps.
        std::size_t Cpus = std::numeric_limits<std::size_t>::max();
        static Workers Fixed(std::size_t count) {
            Workers fixed;
            fixed.Base = fixed.Most = count;
            return fixed;
        }
    };

    static constexpr std::size_t kBudgetBytes = std::size_t{4} << 20;
    // Of that budget, the most the nested count's names take: the rest stays the listings'.
    static constexpr std::size_t kMostNamedBytes = kBudgetBytes * 3 / 8;

    struct Settings {
        Workers Threads;
        bool UseOpenat2 = true;
        // Of listings read ahead and not taken yet, and of the nested count's names kept.
        std::size_t BudgetBytes = kBudgetBytes;
        std::size_t MostHeld = 256;  // descriptors of folders whose sub-folders wait
        ThreadStarter StartThread;   // empty: std::thread, detached
        // The names the nested count keeps of folders (CountedNames.h), read in full from
        // them where they hold; a stop between commands lets them go.
        std::shared_ptr<CountedNames> Named;
    };

    // The workers of a process, on the CPUs it may run on: BRACKENFELL_THREADS when set, exactly
    // (0: none, the walk reads every folder itself); else a base of one worker per CPU, at most
    // kMostThreads, and up to kMostWaiting while reads wait in the kernel (a cold disk serves
    // many reads at once).
    // Why that cap: while reads return at once, the workers set the pace of a walk that takes
    // the listings they read, and it gains from each more worker up to about ten; the tree
    // scan, the summary and the full-tree report are paced by their walking thread instead,
    // which gains nothing from more readers and, beyond about ten, loses: its waits for locks
    // the workers share with it grow (a worker preempted while it holds one, once the workers
    // and the rest of the machine fill the CPUs), as do its wake-ups of workers.
    static constexpr std::size_t kMostThreads = 10;
    static constexpr std::size_t kMostWaiting = 32;
    static Workers DefaultWorkers();

    ReadAhead(std::shared_ptr<FolderCache> cache, const MountTable& mounts, Settings settings);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The folder the walk just listed: its descriptor given by `fd` (asked only when some of
    // it is read ahead; -1 when it cannot be opened), of the folder `held` where that is known,
    // named by `hash` (ChildHash), `depth` folders below its drive's root on `volume`, with the
    // host path `hostPath`. Its sub-folders in `listing`, and below them every folder a walk
    // by `pattern` and `mask` enters, are read ahead in `detail`, in the order of the listing,
    // or with `order` in the order of that collation, which their listings then carry. The
    // first call starts the workers.
    struct Scheduled {
        std::uint64_t Hash = 0;
        std::size_t Depth = 0;
        std::uint64_t Volume = 0;
        std::string_view HostPath;
        std::optional<FolderId> Held;
    };
    void Schedule(const std::function<int()>& fd, const Scheduled& folder,
                  const FolderListing& listing, std::string_view pattern, std::int32_t mask,
                  SearchDetail detail, std::shared_ptr<EntryCollation> order);
    // The walk is about to read the folder `hash` in `detail`: a read of it under way ends
    // first (its listing is then in the cache); one not begun is left to the walk.
    void Claim(std::uint64_t hash, SearchDetail detail);
    // The walk took the listing of the folder `hash` in `detail` from the cache: a worker
    // short of room may go on.
    void Taken(std::uint64_t hash, SearchDetail detail);
    // The walk began its search `search` (handles grow): each read begun from now on tells it
    // began after that search did (ReadOrigin).
    void SearchBegun(std::uint64_t search);
    // Descriptors the walk is done with: a worker closes them after its next read, while not
    // too many wait; else, and with no workers, they close here. A pause closes those waiting.
    void CloseLater(std::vector<UniqueFd> fds);

    enum class Drop {
        Nothing,    // a box is open: what was read stays for the scan
        ReadAhead,  // the walk reads in another detail from now on
        Everything  // the program waits for input between two commands
    };
    // Hands out no further folder and lets go of every one waiting, then drops from the cache
    // what `drop` says, with what reads under way find. The next Schedule goes on.
    void Pause(Drop drop);

    // Workers started.
    std::size_t Threads() const;
    // Workers inside a read at this moment.
    std::size_t Busy() const;

  private:
    struct State;
    struct Worker;
    // Folders passed in the queue at once, at the walk's next taking of the lock.
    static constexpr std::size_t kMostPassed = 256;
    // Descriptors left to the workers to close, at most (and no more than the cache keeps).
    static constexpr std::size_t kMostToClose = 256;
    void Pass(std::uint64_t key);
    void PassLocked(ReadTasks& dropped);

    std::shared_ptr<State> state_;
    // The walking thread's alone: the folders it took from the cache and did not pass yet,
    // whether it paused the queue since its last schedule, and how it reads and orders a folder
    // that waits while a worker reads the one it needs.
    std::vector<std::uint64_t> passed_;
    bool paused_ = false;
    FolderLister helping_;
    ThreadCollator helpingOrder_;
};
