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
#include <string>

#include "DescriptorTable.h"
#include "FolderChain.h"
#include "FolderLister.h"
#include "LockBriefly.h"
#include "ReadQueue.h"
#include "platform/ThreadsSetting.h"

namespace {

// How long the walk looks at a read it waits for before it sleeps: about a read of a small
// folder, so that a chain of folders read one by one does not pay a wake-up for each.
constexpr auto kWatchBriefly = std::chrono::microseconds(20);

}  // namespace

struct ReadAhead::State {
    State(std::shared_ptr<FolderCache> cache, const MountTable& mounts, Settings settings)
        : Cache(std::move(cache)),
          Mounts(mounts),
          Config(std::move(settings)),
          Reading{Mounts, Config.UseOpenat2, Config.MostHeld,
                  std::make_shared<std::atomic<std::size_t>>(0)} {}

    // The worker's loop, until the end.
    void Run();
    // Reads `task`, counted busy already, with `lister`, and files what it found. Holds the
    // lock before and after, not during the read.
    void Read(std::unique_ptr<ReadTask> task, FolderLister& lister,
              std::unique_lock<std::mutex>& lock);
    // The next task for this worker, or nothing at the end. Holds `lock`.
    std::unique_ptr<ReadTask> NextTask(std::unique_lock<std::mutex>& lock);
    // Files what a read found; the worker still counts as busy. Takes the lock.
    void Finish(const ReadTask& task, FolderRead& found, bool kept,
                std::unique_lock<std::mutex>& lock);
    bool HasRoom() const { return Cache->AheadBytes() < Config.BudgetBytes; }
    // Whether to wake one more sleeping worker for the tasks waiting. Holds the lock.
    bool WakeOne();
    void StartWorkers(const std::shared_ptr<State>& self);

    const std::shared_ptr<FolderCache> Cache;
    const MountTable Mounts;
    const Settings Config;
    const ReadSettings Reading;

    // Guards every member below but the atomics.
    std::mutex Mutex;
    std::condition_variable TaskOrEnd;  // a task and room for it, or the end
    std::condition_variable ReadEnded;  // the read the walk waits for ended
    ReadQueue Queue;
    bool Ending = false;
    bool Started = false;
    std::size_t Threads = 0;    // started
    std::size_t Busy = 0;       // inside a read, or letting go of what it found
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

std::size_t ReadAhead::DefaultThreads() {
    if (const auto set = ReadThreadsSetting(std::getenv("BRACKENFELL_THREADS")).Threads) {
        return *set;
    }
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int count = ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    return std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 1)), kMostThreads);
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

void ReadAhead::State::StartWorkers(const std::shared_ptr<State>& self) {
    Started = true;
    // The folders held for their sub-folders, those kept with listings, the walk's chain and
    // some room for the rest of the process.
    ReserveDescriptors(Config.MostHeld + Cache->MostOpen() + FolderChain::kMostHeld + kMostToClose +
                       FolderChain::kMostLeft + 64);
    for (std::size_t i = 0; i < Config.Threads; ++i) {
        if (StartThread(Config.StartThread, [self] { self->Run(); })) ++Threads;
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

bool ReadAhead::State::WakeOne() {
    if (Sleeping <= Signalled || !Queue.HasNext() || !HasRoom()) return false;
    ++Signalled;
    return true;
}

void ReadAhead::Schedule(const std::function<int()>& fd, std::uint64_t hash, std::size_t depth,
                         std::uint64_t volume, std::string_view hostPath,
                         const FolderListing& listing, std::string_view pattern, std::int32_t mask,
                         SearchDetail detail) {
    State& state = *state_;
    if (state.Config.Threads == 0 || (state.Started && state.Threads == 0)) return;
    auto shape = std::make_shared<WalkShape>(WalkShape{std::string(pattern), mask, detail, volume});
    ReadTasks tasks;
    if (*state.Reading.Held < state.Config.MostHeld && EntersAny(*shape, listing.Entries)) {
        const int open = fd();
        const int held = open < 0 ? -1 : ::fcntl(open, F_DUPFD_CLOEXEC, 0);
        if (held >= 0) {
            auto parent = std::make_shared<HeldFolder>(held, state.Reading.Held,
                                                       std::weak_ptr<const FolderListing>());
            const std::string path(hostPath);
            tasks = TasksBelow(parent, hash, state.Mounts.HasMountBelow(path) ? &path : nullptr,
                               shape, listing, state.Reading);
        }
    }
    // The walk passed the folder already (it claimed it, or took its listing).
    if (tasks.empty() && !paused_ && state.Started) return;
    if (paused_) state.Cache->KeepDescriptors(true);
    ReadTasks dropped;  // let go of outside the lock
    std::unique_lock lock(state.Mutex, std::defer_lock);
    LockBriefly(lock);
    if (!state.Started) state.StartWorkers(state_);
    PassLocked(dropped);
    paused_ = false;
    const bool waiting =
        state.Queue.Schedule(ReadKey(hash, detail), depth, std::move(tasks), dropped) > 0;
    const bool wake = waiting && state.WakeOne();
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
    if (state.Threads == 0) return;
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
        wake = state.WakeOne();
    }
    lock.unlock();
    if (wake) state.TaskOrEnd.notify_one();
}

void ReadAhead::CloseLater(std::vector<UniqueFd> fds) {
    State& state = *state_;
    if (state.Threads == 0 || fds.empty()) return;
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
    if (state.Threads == 0) return;
    ReadTasks dropped;  // let go of outside the lock
    std::unique_lock lock(state.Mutex, std::defer_lock);
    LockBriefly(lock);
    PassLocked(dropped);
    for (const SearchDetail asked : {SearchDetail::Full, detail}) {
        const std::uint64_t key = ReadKey(hash, asked);
        if (state.Queue.Claim(key, dropped) != ReadQueue::Stage::Reading) continue;
        // A read takes tens of microseconds: the walk looks at that read's own flag for a
        // moment, without the lock the worker needs to end it, before it sleeps.
        state.Watching = true;
        state.Watched = key;
        state.WatchedEnded.store(false, std::memory_order_relaxed);
        lock.unlock();
        const auto until = std::chrono::steady_clock::now() + kWatchBriefly;
        while (!state.WatchedEnded.load(std::memory_order_acquire) &&
               std::chrono::steady_clock::now() < until) {
            SpinPause();
        }
        LockBriefly(lock);
        while (state.Queue.StageOf(key) == ReadQueue::Stage::Reading) {
            // A worker that reads the very folder the walk needs next leaves the walk idle:
            // while every worker reads, the walk reads a folder that waits, as a worker would,
            // so that one worker and the walk read two folders at a time, not one.
            if (state.Sleeping == 0 && state.Queue.HasNext() && state.HasRoom()) {
                ++state.Busy;
                state.Read(state.Queue.Next(), helping_, lock);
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
    if (state.Threads > 0) {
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
    if (drop == Drop::Everything) state.Cache->Forget();
}

std::unique_ptr<ReadTask> ReadAhead::State::NextTask(std::unique_lock<std::mutex>& lock) {
    for (;;) {
        if (Ending) return nullptr;
        if (Queue.HasNext()) {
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

void ReadAhead::State::Finish(const ReadTask& task, FolderRead& found, bool kept,
                              std::unique_lock<std::mutex>& lock) {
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
    const bool wakeWalk = WalkSleeps && task.Key == Watched;
    const bool wake = waiting > 0 && WakeOne();
    if (!found.Below.empty() || !closing.empty() || wakeWalk || wake) {
        // What is let go of goes outside the lock, and before the worker stops counting as
        // busy: a stop that finds none busy finds no folder of theirs open.
        lock.unlock();
        found.Below.clear();
        closing.clear();
        if (wakeWalk) ReadEnded.notify_all();
        if (wake) TaskOrEnd.notify_one();
        LockBriefly(lock);
    }
}

void ReadAhead::State::Run() {
    FolderLister lister(Mounts);
    std::unique_lock lock(Mutex);
    for (;;) {
        std::unique_ptr<ReadTask> task = NextTask(lock);
        if (!task) return;
        if (WakeOne()) TaskOrEnd.notify_one();
        Read(std::move(task), lister, lock);
    }
}

void ReadAhead::State::Read(std::unique_ptr<ReadTask> task, FolderLister& lister,
                            std::unique_lock<std::mutex>& lock) {
    const std::uint64_t generation = Cache->Generation();
    lock.unlock();
    FolderRead found = ReadFolder(*task, lister, Reading, Cache->Rule(), Cache->WantsOpen());
    // Kept before the read counts as ended, so a walk waiting for it finds it; only while the
    // cache's generation is the one the read began in.
    const bool kept = found.Listing && Cache->KeepAhead(found.Listing, found.Bytes, generation,
                                                        std::move(found.Open));
    Finish(*task, found, kept, lock);
    --Busy;
}
