#include "ReadAhead.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

#include "DescriptorTable.h"
#include "FolderChain.h"
#include "FolderLister.h"
#include "LockBriefly.h"
#include "ReadQueue.h"
#include "ReadSlots.h"
#include "platform/ThreadsSetting.h"

namespace {

// How long the walk looks at a read it waits for before it sleeps: about a read of a small
// folder, so that a chain of folders read one by one does not pay a wake-up for each.
constexpr auto kWatchBriefly = std::chrono::microseconds(20);

}  // namespace

// A worker's own: how it lists a folder, its look at its reads and its mark in the slots.
struct ReadAhead::Worker {
    Worker(const MountTable& mounts, std::chrono::nanoseconds slow) : Lister(mounts), Watch(slow) {}
    FolderLister Lister;
    ThreadCollator Collator;
    ReadWatch Watch;
    bool Waits = false;
};

struct ReadAhead::State : std::enable_shared_from_this<State> {
    State(std::shared_ptr<FolderCache> cache, const MountTable& mounts, Settings settings)
        : Cache(std::move(cache)),
          Mounts(mounts),
          Config(std::move(settings)),
          Reading{Mounts,
                  Config.UseOpenat2,
                  Config.MostHeld,
                  std::make_shared<std::atomic<std::size_t>>(0),
                  std::make_shared<std::atomic<std::uint64_t>>(0),
                  Config.Named},
          CountWaits(Config.Threads.CountWaits ? Config.Threads.CountWaits : CountThread),
          Slots(Config.Threads.Base, Config.Threads.Base == 0 ? 0 : Config.Threads.Most) {}

    // The worker's loop, until the end.
    void Run();
    // Reads `task`, counted busy already, with `lister` and `collator`, and files what it
    // found; `worker`
    // when a worker reads (null: the walk). Holds the lock before and after, not during the
    // read.
    void Read(std::unique_ptr<ReadTask> task, FolderLister& lister, ThreadCollator& collator,
              Worker* worker, std::unique_lock<std::mutex>& lock);
    // The next task for a worker, or nothing at the end. Holds `lock`.
    std::unique_ptr<ReadTask> NextTask(std::unique_lock<std::mutex>& lock);
    // Files what a read found, and whether it waited in the kernel; the reader still counts as
    // busy. Takes the lock.
    void Finish(const ReadTask& task, FolderRead& found, bool kept, Worker* worker,
                std::optional<bool> waited, std::unique_lock<std::mutex>& lock);
    bool HasRoom() const {
        return Cache->AheadBytes() + (Config.Named ? Config.Named->Bytes() : 0) <
               Config.BudgetBytes;
    }
    // Workers inside a read, the walk's own read not counted.
    std::size_t WorkersBusy() const { return Busy - (WalkReads ? 1 : 0); }
    // What to do for the tasks waiting: nothing, wake a sleeping worker, or (`mayStart`)
    // start one more; counted as done. Holds the lock.
    enum class Help { None, Wake, Start };
    Help Wanted(bool mayStart);
    // Does what Wanted gave: a start outside the lock. Holds the lock before and after.
    void Give(Help help, std::unique_lock<std::mutex>& lock);
    void StartWorkers();

    const std::shared_ptr<FolderCache> Cache;
    const MountTable Mounts;
    const Settings Config;
    const ReadSettings Reading;
    const WaitCounter CountWaits;
    // Whether the walk has a CPU beside the workers that read at once (Workers::Cpus).
    const bool WatchesReads = Config.Threads.Base < Config.Threads.Cpus;

    // The walk alone writes these two, at its first schedule, and reads them without the lock.
    bool Started = false;
    std::size_t Granted = 0;  // workers started then

    // Guards every member below but the atomics.
    std::mutex Mutex;
    std::condition_variable TaskOrEnd;  // a task and room for it, or the end
    std::condition_variable ReadEnded;  // the read the walk waits for ended
    ReadQueue Queue;
    bool Ending = false;
    ReadSlots Slots;
    std::size_t Threads = 0;    // started
    std::size_t Starting = 0;   // being started
    bool Refused = false;       // the system granted no more
    std::size_t Busy = 0;       // inside a read, or letting go of what it found
    bool WalkReads = false;     // of them, the walk
    std::size_t Sleeping = 0;   // workers waiting on TaskOrEnd
    std::size_t Signalled = 0;  // of them, woken and not yet running
    bool Watching = false;      // the walk waits for the read of `Watched` to end
    std::uint64_t Watched = 0;
    bool WalkSleeps = false;                 // on `ReadEnded`
    std::atomic<bool> WatchedEnded = false;  // looked at by the walk without the lock
    // A worker found no room: the walk's next taking looks whether it made some.
    std::atomic<bool> RoomWanted = false;
    std::vector<UniqueFd> ToClose;  // the walk's, closed by a worker after its read
};

ReadAhead::Workers ReadAhead::DefaultWorkers() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int count = ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    Workers workers;
    if (const auto set = ReadThreadsSetting(std::getenv("BRACKENFELL_THREADS")).Threads) {
        workers = Workers::Fixed(*set);
    } else {
        workers.Base =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 1)), kMostThreads);
        workers.Most = kMostWaiting;
    }
    workers.Cpus = static_cast<std::size_t>(std::max(count, 1));
    return workers;
}

ReadAhead::ReadAhead(std::shared_ptr<FolderCache> cache, const MountTable& mounts,
                     Settings settings)
    : state_(std::make_shared<State>(std::move(cache), mounts, std::move(settings))),
      helping_(state_->Mounts) {}

ReadAhead::~ReadAhead() {
    std::shared_ptr<State> state = std::move(state_);
    ReadTasks dropped;  // let go of outside the lock
    std::vector<UniqueFd> closing;
    {
        const std::lock_guard lock(state->Mutex);
        state->Ending = true;
        // The folders waiting hold their parents open: those go now. The rest of the state
        // goes with the last worker to end, or with this thread when none runs.
        state->Queue.Forget(dropped);
        closing.swap(state->ToClose);
        state->TaskOrEnd.notify_all();
    }
}

void ReadAhead::State::StartWorkers() {
    Started = true;
    // The folders held for their sub-folders, those kept with listings, the walk's chain and
    // some room for the rest of the process.
    ReserveDescriptors(Config.MostHeld + Cache->MostOpen() + FolderChain::kMostHeld + kMostToClose +
                       FolderChain::kMostLeft + 64);
    for (std::size_t i = 0; i < Config.Threads.Base; ++i) {
        if (StartThread(Config.StartThread, [self = shared_from_this()] { self->Run(); })) {
            ++Threads;
            ++Granted;
        } else {
            Refused = true;
        }
    }
}

std::size_t ReadAhead::Threads() const {
    const std::lock_guard lock(state_->Mutex);
    return state_->Threads;
}

std::size_t ReadAhead::Busy() const {
    const std::lock_guard lock(state_->Mutex);
    return state_->Busy;
}

ReadAhead::State::Help ReadAhead::State::Wanted(bool mayStart) {
    if (!Queue.HasNext() || !HasRoom()) return Help::None;
    const std::size_t slots = Slots.Now();
    if (WorkersBusy() + Signalled + Starting >= slots) return Help::None;
    if (Sleeping > Signalled) {
        ++Signalled;
        return Help::Wake;
    }
    // One start at a time, so that none is tried after the system refused one.
    if (!mayStart || Refused || Starting > 0 || Threads >= slots) return Help::None;
    ++Starting;
    return Help::Start;
}

void ReadAhead::State::Give(Help help, std::unique_lock<std::mutex>& lock) {
    if (help == Help::Wake) TaskOrEnd.notify_one();
    if (help != Help::Start) return;
    lock.unlock();
    const bool started =
        StartThread(Config.StartThread, [self = shared_from_this()] { self->Run(); });
    LockBriefly(lock);
    --Starting;
    if (started) {
        ++Threads;
    } else {
        Refused = true;
    }
}

void ReadAhead::Schedule(const std::function<int()>& fd, const Scheduled& folder,
                         const FolderListing& listing, std::string_view pattern, std::int32_t mask,
                         SearchDetail detail, std::shared_ptr<EntryCollation> order) {
    State& state = *state_;
    if (state.Config.Threads.Base == 0 || (state.Started && state.Granted == 0)) return;
    auto shape = std::make_shared<WalkShape>(
        WalkShape{std::string(pattern), mask, detail, folder.Volume, std::move(order)});
    ReadTasks tasks;
    if (*state.Reading.Held < state.Config.MostHeld && EntersAny(*shape, listing.Entries)) {
        const int open = fd();
        const int held = open < 0 ? -1 : ::fcntl(open, F_DUPFD_CLOEXEC, 0);
        if (held >= 0) {
            auto parent = std::make_shared<HeldFolder>(
                held, state.Reading.Held, std::weak_ptr<const FolderListing>(), folder.Held);
            const std::string path(folder.HostPath);
            tasks =
                TasksBelow(parent, folder.Hash, state.Mounts.HasMountBelow(path) ? &path : nullptr,
                           shape, listing, state.Reading);
        }
    }
    // The walk passed the folder already (it claimed it, or took its listing).
    if (tasks.empty() && !paused_ && state.Started) return;
    if (paused_) state.Cache->KeepDescriptors(true);
    ReadTasks dropped;  // let go of outside the lock
    std::unique_lock lock(state.Mutex, std::defer_lock);
    LockBriefly(lock);
    if (!state.Started) state.StartWorkers();
    PassLocked(dropped);
    paused_ = false;
    const bool waiting = state.Queue.Schedule(ReadKey(folder.Hash, detail), folder.Depth,
                                              std::move(tasks), dropped) > 0;
    const bool wake = waiting && state.Wanted(false) == State::Help::Wake;
    lock.unlock();
    if (wake) state.TaskOrEnd.notify_one();
}

void ReadAhead::PassLocked(ReadTasks& dropped) {
    for (const std::uint64_t key : passed_) state_->Queue.Claim(key, dropped);
    passed_.clear();
}

void ReadAhead::Pass(std::uint64_t key) {
    passed_.push_back(key);
    if (passed_.size() < kMostPassed) return;
    ReadTasks dropped;
    std::unique_lock lock(state_->Mutex, std::defer_lock);
    LockBriefly(lock);
    PassLocked(dropped);
}

void ReadAhead::Taken(std::uint64_t hash, SearchDetail detail) {
    State& state = *state_;
    if (state.Granted == 0) return;
    // Paired with the worker's store before its last look at the room (both sequentially
    // consistent): either it sees the room this taking made or the walk sees its want.
    if (!state.RoomWanted.load()) {
        Pass(ReadKey(hash, detail));
        return;
    }
    passed_.push_back(ReadKey(hash, detail));
    ReadTasks dropped;
    std::unique_lock lock(state.Mutex, std::defer_lock);
    LockBriefly(lock);
    PassLocked(dropped);
    bool wake = false;
    if (state.HasRoom()) {
        state.RoomWanted = false;
        wake = state.Wanted(false) == State::Help::Wake;
    }
    lock.unlock();
    if (wake) state.TaskOrEnd.notify_one();
}

void ReadAhead::SearchBegun(std::uint64_t search) {
    // Paired with the read's load before it opens its folder: a read that sees this search
    // began after it.
    state_->Reading.LatestSearch->store(search, std::memory_order_release);
}

void ReadAhead::CloseLater(std::vector<UniqueFd> fds) {
    State& state = *state_;
    if (state.Granted == 0 || fds.empty()) return;
    std::unique_lock lock(state.Mutex, std::defer_lock);
    LockBriefly(lock);
    // No more wait than the cache may keep with listings: both come out of the limit of open
    // files. The rest close here, once unlocked.
    if (state.ToClose.size() + fds.size() > std::min(kMostToClose, state.Cache->MostOpen())) {
        return;
    }
    std::move(fds.begin(), fds.end(), std::back_inserter(state.ToClose));
}

void ReadAhead::Claim(std::uint64_t hash, SearchDetail detail) {
    State& state = *state_;
    if (state.Granted == 0) return;
    ReadTasks dropped;  // let go of outside the lock
    std::unique_lock lock(state.Mutex, std::defer_lock);
    LockBriefly(lock);
    PassLocked(dropped);
    for (const SearchDetail asked : {SearchDetail::Full, detail}) {
        const std::uint64_t key = ReadKey(hash, asked);
        if (state.Queue.Claim(key, dropped) != ReadQueue::Stage::Reading) continue;
        state.Watching = true;
        state.Watched = key;
        if (state.WatchesReads) {
            // A read takes tens of microseconds: the walk looks at that read's own flag for a
            // moment, without the lock the worker needs to end it, before it reads or sleeps.
            state.WatchedEnded.store(false, std::memory_order_relaxed);
            lock.unlock();
            const auto until = std::chrono::steady_clock::now() + kWatchBriefly;
            while (!state.WatchedEnded.load(std::memory_order_acquire) &&
                   std::chrono::steady_clock::now() < until) {
                SpinPause();
            }
            LockBriefly(lock);
        }
        while (state.Queue.StageOf(key) == ReadQueue::Stage::Reading) {
            // A worker that reads the very folder the walk needs next leaves the walk idle:
            // while every worker that may read reads, the walk reads a folder that waits, as a
            // worker would, so that one worker and the walk read two folders at a time, not one.
            if (state.Queue.HasNext() && state.HasRoom() &&
                (state.Sleeping == 0 ||
                 state.WorkersBusy() + state.Signalled >= state.Slots.Now())) {
                ++state.Busy;
                state.WalkReads = true;
                state.Read(state.Queue.Next(), helping_, helpingOrder_, nullptr, lock);
                state.WalkReads = false;
                continue;
            }
            state.WalkSleeps = true;
            state.ReadEnded.wait(lock);
        }
        state.WalkSleeps = false;
        state.Watching = false;
    }
}

void ReadAhead::Pause(Drop drop) {
    State& state = *state_;
    ReadTasks dropped;  // let go of outside the lock
    std::vector<UniqueFd> closing;
    if (state.Granted > 0) {
        std::unique_lock lock(state.Mutex, std::defer_lock);
        LockBriefly(lock);
        PassLocked(dropped);
        closing.swap(state.ToClose);
        if (drop == Drop::Nothing) {
            state.Queue.Pause(dropped);
        } else {
            state.Queue.Forget(dropped);
        }
        paused_ = true;
    }
    for (const std::unique_ptr<ReadTask>& task : dropped) {
        if (task->Parent) task->Parent->BelowDropped();
    }
    // Paused first: no worker begins a read that the dropping below would miss, and the
    // reads under way keep nothing of what is dropped (the cache's generation moves on).
    if (drop == Drop::Nothing) state.Cache->KeepDescriptors(false);
    if (drop == Drop::ReadAhead) state.Cache->DropAhead();
    if (drop == Drop::Everything) {
        state.Cache->Forget();
        if (state.Config.Named) state.Config.Named->Forget();
    }
}

std::unique_ptr<ReadTask> ReadAhead::State::NextTask(std::unique_lock<std::mutex>& lock) {
    for (;;) {
        if (Ending) return nullptr;
        if (Queue.HasNext() && WorkersBusy() < Slots.Now()) {
            if (HasRoom()) {
                std::unique_ptr<ReadTask> task = Queue.Next();
                ++Busy;
                return task;
            }
            RoomWanted = true;
            if (HasRoom()) continue;  // the walk took a listing meanwhile
        }
        ++Sleeping;
        TaskOrEnd.wait(lock);
        --Sleeping;
        // Its own wake-up, or another's taken by a spurious one: one less sleeper to run.
        if (Signalled > 0) --Signalled;
    }
}

void ReadAhead::State::Finish(const ReadTask& task, FolderRead& found, bool kept, Worker* worker,
                              std::optional<bool> waited, std::unique_lock<std::mutex>& lock) {
    ReadTasks forgotten;
    ReadTasks& below = kept ? found.Below : forgotten;
    const bool any = !below.empty();
    std::vector<UniqueFd> closing;
    LockBriefly(lock);
    closing.swap(ToClose);
    if (Watching && task.Key == Watched) WatchedEnded.store(true, std::memory_order_release);
    const std::size_t waiting = Queue.Finish(task.Key, below);
    // Known to the queue now, the folders below are the workers' to read; those a pause
    // lets go of send the walk back to scheduling them.
    if (any && !Queue.Paused()) found.Listing->BelowScheduled = true;
    const std::size_t slots = Slots.Now();
    if (worker != nullptr) Slots.Ended(worker->Waits, waited);
    const bool wakeWalk = WalkSleeps && task.Key == Watched;
    const Help help = waiting > 0 || Slots.Now() > slots ? Wanted(worker != nullptr) : Help::None;
    if (!found.Below.empty() || !closing.empty() || wakeWalk || help != Help::None) {
        // What is let go of goes outside the lock, and before the worker stops counting as
        // busy: a stop that finds none busy finds no folder of theirs open.
        lock.unlock();
        found.Below.clear();
        closing.clear();
        if (wakeWalk) ReadEnded.notify_all();
        if (help == Help::Wake) TaskOrEnd.notify_one();
        LockBriefly(lock);
        if (help == Help::Start) Give(help, lock);
    }
}

void ReadAhead::State::Run() {
    Worker worker(Mounts, Config.Threads.SlowRead);
    std::unique_lock lock(Mutex);
    for (;;) {
        std::unique_ptr<ReadTask> task = NextTask(lock);
        if (!task) return;
        Give(Wanted(true), lock);
        Read(std::move(task), worker.Lister, worker.Collator, &worker, lock);
    }
}

void ReadAhead::State::Read(std::unique_ptr<ReadTask> task, FolderLister& lister,
                            ThreadCollator& collator, Worker* worker,
                            std::unique_lock<std::mutex>& lock) {
    const std::uint64_t generation = Cache->Generation();
    lock.unlock();
    // Only a worker's reads are watched, and only where the slots can move.
    const bool watched = worker != nullptr && !Slots.Fixed();
    const bool counted = watched && worker->Watch.Counts();
    const auto start =
        watched ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    const ThreadCounts before = counted ? CountWaits() : ThreadCounts();
    FolderRead found =
        ReadFolder(*task, lister, collator, Reading, Cache->Rule(), Cache->WantsOpen());
    std::optional<bool> waited;
    if (watched) {
        ReadWatch::Counted across;
        if (counted) {
            const ThreadCounts after = CountWaits();
            // Where storage is not counted, the switches alone tell.
            across = {after.Switches != before.Switches, after.Faults != before.Faults,
                      !before.StorageCounted || !after.StorageCounted ||
                          after.StorageBytes != before.StorageBytes};
        }
        waited = worker->Watch.Ended(std::chrono::steady_clock::now() - start, across);
    }
    // Kept before the read counts as ended, so a walk waiting for it finds it; only while the
    // cache's generation is the one the read began in.
    const bool kept =
        found.Listing && Cache->KeepAhead(found.Listing, found.Bytes, generation,
                                          std::move(found.Open), std::move(found.Origin));
    Finish(*task, found, kept, worker, waited, lock);
    --Busy;
}
