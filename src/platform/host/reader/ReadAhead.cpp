#include "ReadAhead.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "ChildFolder.h"
#include "FolderLister.h"
#include "LockBriefly.h"
#include "WalkOrder.h"
#include "platform/NameCodec.h"
#include "platform/NameMatch.h"
#include "platform/ThreadsSetting.h"
#include "platform/host/base/UniqueFd.h"

namespace {

// A folder whose sub-folders wait to be read, open for them; counted while it lives.
class HeldOpen {
  public:
    HeldOpen(int fd, std::shared_ptr<std::atomic<std::size_t>> count)
        : fd_(fd), count_(std::move(count)) {
        ++*count_;
    }
    ~HeldOpen() { --*count_; }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    int Fd() const { return fd_.Get(); }

  private:
    UniqueFd fd_;
    std::shared_ptr<std::atomic<std::size_t>> count_;
};

// What a walk enters: the same for every folder scheduled from one of its listings.
struct WalkShape {
    std::string Pattern;
    std::int32_t Mask = 0;
    SearchDetail Detail = SearchDetail::Kind;
    std::uint64_t Volume = 0;
};

// A folder waiting to be read, by its place.
struct Waiting {
    WalkPlace At;
    std::uint64_t Key = 0;
    // For the heap, which gives its greatest first: the one the walk enters first.
    bool operator<(const Waiting& other) const { return other.At < At; }
};

struct Task {
    std::shared_ptr<HeldOpen> Parent;
    std::string HostName;
    std::shared_ptr<const std::string> HostPath;  // only where mount points lie below
    std::uint64_t Hash = 0;
    std::shared_ptr<const WalkShape> Shape;
    WalkPlace At;
};

enum class Stage { Pending, Reading, Done };

struct Entry {
    Stage At = Stage::Pending;
    std::unique_ptr<Task> Waiting;  // while pending
};

std::uint64_t KeyOf(std::uint64_t hash, SearchDetail detail) {
    return hash * 2 + (detail == SearchDetail::Full ? 1 : 0);
}

bool Entered(const TSearchRec& rec, const WalkShape& shape) {
    return (rec.Attr & faDirectory) != 0 && (rec.Attr & faReparsePoint) == 0 &&
           MatchesPattern(shape.Pattern, rec.Name) && PassesMask(rec.Attr, shape.Mask);
}

}  // namespace

struct ReadAhead::State {
    State(std::shared_ptr<FolderCache> cache, const MountTable& mounts, Settings settings)
        : Cache(std::move(cache)), Mounts(mounts), Config(settings) {}

    void Work();
    // Takes the next task to read, or nothing once asked to end; `wakeNext` tells whether to
    // wake another worker for the tasks left. Holds `lock`.
    std::unique_ptr<Task> Next(std::unique_lock<std::mutex>& lock, bool& wakeNext);
    struct Found {
        std::shared_ptr<FolderListing> Listing;
        std::size_t Bytes = 0;
        std::vector<std::unique_ptr<Task>> Below;
    };
    // Reads the task's folder, and makes ready the tasks of the folders below it.
    Found Read(Task& task, FolderLister& lister);
    // Files what a read found, unless the read-ahead was told to forget since `generation`;
    // gives how many folders below it now wait. Holds the lock.
    std::size_t Finish(const Task& task, Found& found, std::uint64_t generation);
    // Makes the task wait, unless its folder waits or was read already; true when it waits.
    bool Push(std::unique_ptr<Task> task);

    const std::shared_ptr<FolderCache> Cache;
    const MountTable Mounts;
    const Settings Config;
    const std::shared_ptr<std::atomic<std::size_t>> Held =
        std::make_shared<std::atomic<std::size_t>>(0);

    std::mutex Mutex;
    std::condition_variable Work_;  // a task, or the end
    std::condition_variable Done_;  // a read ended
    bool Ending = false;
    bool Paused = false;
    // Moves on whenever what reads under way find is to be forgotten; read without the lock.
    std::atomic<std::uint64_t> Generation = 0;
    std::uint64_t Serial = 0;
    std::size_t Reading = 0;
    bool Watching = false;   // the walk waits for the read of WaitedKey to end
    bool WalkWaits = false;  // and sleeps until it does
    std::uint64_t WaitedKey = 0;
    std::atomic<bool> WaitedEnded = false;  // the read watched ended; read without the lock
    std::size_t Idle = 0;                   // workers waiting for a task
    std::size_t Signalled = 0;              // of them, woken and not yet running
    // Whether to wake one idle worker for new tasks; it wakes the next once it has taken
    // one and more wait, so no thread pays for many wake-ups in a row and no worker is woken
    // to find nothing. Over the budget none is woken: the walk's next schedule, or the
    // workers' own short waits, find room again.
    bool WakeOne() {
        if (Idle <= Signalled || Paused || Queue.empty()) return false;
        if (Cache->AheadBytes() >= Config.BudgetBytes) return false;
        ++Signalled;
        return true;
    }
    std::unordered_map<std::uint64_t, Entry> Entries;
    std::vector<Waiting> Queue;  // a heap; folders claimed by the walk meanwhile stay in it
    std::vector<std::thread> Threads;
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
    : state_(std::make_shared<State>(std::move(cache), mounts, settings)) {}

ReadAhead::~ReadAhead() {
    std::shared_ptr<State> state = std::move(state_);
    for (std::thread& thread : state->Threads) thread.detach();
    std::vector<std::unique_ptr<Task>> dropped;  // let go of outside the lock
    std::unique_lock lock(state->Mutex);
    state->Ending = true;
    // The folders waiting hold their parents open: those go now. The entries of every folder
    // met go with the state, which this thread lets go of before a worker can: the last worker
    // to end frees them, not the walk.
    for (const Waiting& waiting : state->Queue) {
        const auto found = state->Entries.find(waiting.Key);
        if (found != state->Entries.end() && found->second.Waiting) {
            dropped.push_back(std::move(found->second.Waiting));
        }
    }
    state->Queue.clear();
    state->Work_.notify_all();  // under the lock: no worker ends before it is let go of
    lock.unlock();
    state.reset();
    dropped.clear();
}

std::size_t ReadAhead::Threads() const {
    return state_->Config.Threads;
}

std::size_t ReadAhead::Busy() const {
    const std::lock_guard lock(state_->Mutex);
    return state_->Reading;
}

bool ReadAhead::State::Push(std::unique_ptr<Task> task) {
    const std::uint64_t key = KeyOf(task->Hash, task->Shape->Detail);
    Entry& entry = Entries[key];
    if (entry.At != Stage::Pending || entry.Waiting) return false;  // read, or waiting already
    Queue.push_back({task->At, key});
    std::push_heap(Queue.begin(), Queue.end());
    entry.Waiting = std::move(task);
    return true;
}

void ReadAhead::Schedule(const std::function<int()>& fd, std::uint64_t hash, std::size_t depth,
                         std::uint64_t volume, std::string_view hostPath,
                         const FolderListing& listing, std::string_view pattern, std::int32_t mask,
                         SearchDetail detail) {
    State& state = *state_;
    if (state.Config.Threads == 0) return;
    auto shape = std::make_shared<WalkShape>(WalkShape{std::string(pattern), mask, detail, volume});
    std::vector<const TSearchRec*> folders;
    for (const TSearchRec& rec : listing.Entries) {
        if (Entered(rec, *shape)) folders.push_back(&rec);
    }
    std::unique_lock lock(state.Mutex, std::defer_lock);
    // An only sub-folder too: down a chain of single folders the worker reads the next while
    // the walk reports the one before, and the walk spends longer on a folder than a read.
    if (folders.empty() || *state.Held >= state.Config.MostHeld) {
        // Only this thread sets the flag, so it may look without the lock.
        if (state.Paused) {
            LockBriefly(lock);
            state.Paused = false;
        }
        return;
    }
    const int open = fd();
    const int held = open < 0 ? -1 : ::dup(open);
    if (held < 0) return;
    auto parent = std::make_shared<HeldOpen>(held, state.Held);
    const bool mountsBelow = state.Mounts.HasMountBelow(hostPath);
    std::vector<std::unique_ptr<Task>> tasks;
    tasks.reserve(folders.size());
    for (const TSearchRec* folder : folders) {
        auto task = std::make_unique<Task>();
        task->Parent = parent;
        task->HostName = EncodeName(folder->Name);
        task->Hash = ChildHash(hash, task->HostName);
        if (mountsBelow) {
            task->HostPath = std::make_shared<const std::string>(
                std::string(hostPath) + (hostPath.ends_with('/') ? "" : "/") + task->HostName);
        }
        task->Shape = shape;
        tasks.push_back(std::move(task));
    }
    LockBriefly(lock);
    state.Paused = false;
    // The walk listed this folder: no worker reads it now in this detail.
    Entry& listed = state.Entries[KeyOf(hash, detail)];
    if (listed.At == Stage::Pending) {
        listed.At = Stage::Done;
        listed.Waiting.reset();
    }
    const std::uint64_t serial = ++state.Serial;
    bool pushed = false;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        tasks[i]->At = WalkPlace::OfScheduled(depth, serial, i, tasks.size());
        if (state.Push(std::move(tasks[i]))) pushed = true;
    }
    while (state.Threads.size() < state.Config.Threads) {
        state.Threads.emplace_back([shared = state_] { shared->Work(); });
    }
    const bool wake = pushed && state.WakeOne();
    lock.unlock();
    tasks.clear();
    if (wake) state.Work_.notify_one();
}

void ReadAhead::Claim(std::uint64_t hash, SearchDetail detail) {
    State& state = *state_;
    if (state.Config.Threads == 0) return;
    std::unique_lock lock(state.Mutex, std::defer_lock);
    LockBriefly(lock);
    for (const SearchDetail asked : {SearchDetail::Full, detail}) {
        const auto found = state.Entries.find(KeyOf(hash, asked));
        if (found == state.Entries.end()) continue;
        if (found->second.At == Stage::Pending) {
            // Not begun: the walk reads it now, and no worker will.
            found->second.At = Stage::Done;
            found->second.Waiting.reset();
        }
        const auto ended = [&] {
            const auto entry = state.Entries.find(KeyOf(hash, asked));
            return entry == state.Entries.end() || entry->second.At != Stage::Reading;
        };
        if (ended()) continue;
        // A read takes tens of microseconds: the walk looks a while before it sleeps, since
        // being woken costs as much again (a chain of folders, read one by one). It looks at
        // that read's own flag, without the lock the workers need to go on.
        state.Watching = true;
        state.WaitedKey = KeyOf(hash, asked);
        state.WaitedEnded.store(false, std::memory_order_relaxed);
        lock.unlock();
        for (int spin = 0; spin < 4096 && !state.WaitedEnded.load(std::memory_order_relaxed);
             ++spin) {
            std::this_thread::yield();
        }
        lock.lock();
        while (!ended()) {
            state.WalkWaits = true;
            state.Done_.wait(lock);
        }
        state.WalkWaits = false;
        state.Watching = false;
    }
}

void ReadAhead::Pause(bool forget) {
    State& state = *state_;
    std::vector<std::unique_ptr<Task>> dropped;  // let go of outside the lock
    {
        const std::lock_guard lock(state.Mutex);
        state.Paused = true;
        if (forget) ++state.Generation;
        for (auto it = state.Entries.begin(); it != state.Entries.end();) {
            if (it->second.At == Stage::Pending) {
                dropped.push_back(std::move(it->second.Waiting));
                it = state.Entries.erase(it);
            } else if (forget && it->second.At == Stage::Done) {
                it = state.Entries.erase(it);
            } else {
                ++it;
            }
        }
        state.Queue.clear();
    }
}

std::unique_ptr<Task> ReadAhead::State::Next(std::unique_lock<std::mutex>& lock, bool& wakeNext) {
    for (;;) {
        if (Ending) return nullptr;
        if (!Paused && !Queue.empty() && Cache->AheadBytes() < Config.BudgetBytes) {
            std::pop_heap(Queue.begin(), Queue.end());
            const std::uint64_t key = Queue.back().Key;
            Queue.pop_back();
            const auto found = Entries.find(key);
            if (found == Entries.end() || found->second.At != Stage::Pending ||
                !found->second.Waiting) {
                continue;  // claimed by the walk meanwhile
            }
            found->second.At = Stage::Reading;
            ++Reading;
            wakeNext = WakeOne();
            return std::move(found->second.Waiting);
        }
        // Over the budget the walk's next taking frees room; a short wait covers a wake-up
        // that came before this worker waited.
        ++Idle;
        if (Queue.empty() || Paused) {
            Work_.wait(lock);  // until the walk schedules, or the end: no wake-ups meanwhile
        } else {
            Work_.wait_for(lock, std::chrono::milliseconds(20));
        }
        --Idle;
        // Taken as this worker's own wake-up, or a timed-out one's: either way one less
        // sleeper is waited on to run.
        if (Signalled > 0) --Signalled;
    }
}

ReadAhead::State::Found ReadAhead::State::Read(Task& task, FolderLister& lister) {
    const WalkShape& shape = *task.Shape;
    const int opened =
        OpenChildFolder(task.Parent->Fd(), task.HostName.c_str(), shape.Volume, Config.UseOpenat2);
    task.Parent.reset();
    UniqueFd fd(opened);
    Found found;
    FolderState now;
    if (!fd.Valid() || !StatFolder(fd.Get(), now)) return found;
    auto listing = std::make_shared<FolderListing>();
    listing->Id = now.Id;
    listing->Detail = shape.Detail;
    listing->ReadAhead = true;
    listing->ReadStart = Cache->Rule().Now();
    const std::string_view hostPath = task.HostPath ? *task.HostPath : std::string_view();
    const SearchedFolder folder{fd.Get(), false, shape.Volume, hostPath, task.HostPath != nullptr};
    if (lister.Read(folder, "*", faAnyFile, shape.Detail, listing->Entries) != 0) return found;
    found.Bytes = listing->Bytes();

    std::vector<const TSearchRec*> folders;
    for (const TSearchRec& rec : listing->Entries) {
        if (Entered(rec, shape)) folders.push_back(&rec);
    }
    if (!folders.empty() && *Held < Config.MostHeld) {
        auto parent = std::make_shared<HeldOpen>(fd.Release(), Held);
        for (const TSearchRec* folder : folders) {
            auto child = std::make_unique<Task>();
            child->Parent = parent;
            child->HostName = EncodeName(folder->Name);
            child->Hash = ChildHash(task.Hash, child->HostName);
            if (task.HostPath) {
                std::string path = *task.HostPath + "/" + child->HostName;
                if (Mounts.HasMountBelow(path)) {
                    child->HostPath = std::make_shared<const std::string>(std::move(path));
                }
            }
            child->Shape = task.Shape;
            child->At = task.At.Below(found.Below.size(), folders.size());
            found.Below.push_back(std::move(child));
        }
    }
    found.Listing = std::move(listing);
    return found;
}

std::size_t ReadAhead::State::Finish(const Task& task, Found& found, std::uint64_t generation) {
    const std::uint64_t key = KeyOf(task.Hash, task.Shape->Detail);
    if (Watching && WaitedKey == key) WaitedEnded.store(true, std::memory_order_relaxed);
    if (const auto entry = Entries.find(key); entry != Entries.end()) {
        entry->second.At = Stage::Done;
    }
    if (!found.Listing || generation != Generation) return 0;
    if (Paused || Ending) return 0;
    for (std::unique_ptr<Task>& child : found.Below) Push(std::move(child));
    return found.Below.size();
}

void ReadAhead::State::Work() {
    FolderLister lister(Mounts);
    std::unique_lock lock(Mutex);
    for (;;) {
        bool wakeNext = false;
        std::unique_ptr<Task> task = Next(lock, wakeNext);
        if (!task) return;
        const std::uint64_t generation = Generation;
        lock.unlock();
        if (wakeNext) Work_.notify_one();
        Found found = Read(*task, lister);
        // Filed before the read is marked done, so a walk waiting for it finds it; and only
        // while nothing was to be forgotten since (the cache's lock orders this against the
        // clearing that follows a forgetting).
        if (found.Listing) Cache->KeepIf(found.Listing, found.Bytes, Generation, generation);
        LockBriefly(lock);
        const std::size_t pushed = Finish(*task, found, generation);
        const bool walkWaits = WalkWaits && WaitedKey == KeyOf(task->Hash, task->Shape->Detail);
        // Tasks not pushed let go of their folders outside the lock, and always before the
        // worker stops counting as reading: a stop that finds none reading finds no folder of
        // theirs open (this task let go of its parent once it opened its folder). Mostly there
        // are none, and the worker takes its next task at once, under the same lock, waking
        // an idle one there if more wait.
        if ((pushed == 0 && !found.Below.empty()) || walkWaits) {
            lock.unlock();
            found.Below.clear();
            task.reset();
            if (walkWaits) Done_.notify_all();
            lock.lock();
        }
        task.reset();
        --Reading;
    }
}
