#include "ParallelFolderCount.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ChildFolder.h"
#include "DirectoryReader.h"
#include "FolderState.h"
#include "platform/NameCodec.h"
#include "platform/NameCollator.h"

namespace {

using Clock = std::chrono::steady_clock;

// A folder read whose sub-folders are not all counted yet. It lives while a task or a sub-folder
// still refers to it.
struct Node {
    Node() = default;
    // A chain of folders thousands deep goes one by one, not by recursion.
    ~Node() {
        std::shared_ptr<Node> up = std::move(Parent);
        while (up && up.use_count() == 1) up = std::move(up->Parent);
    }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::shared_ptr<Node> Parent;  // nullptr for the folder counted
    std::size_t Index = 0;         // among the parent's sub-folders
    std::unique_ptr<FolderTree> Below;
    std::atomic<std::size_t> Waiting = 0;  // sub-folders whose sub-trees are not counted yet
    std::atomic<std::size_t> Folders = 1;  // itself and the sub-trees counted so far
};

// A folder whose sub-folders wait to be opened, open for them; counted while it lives.
class HeldOpen {
  public:
    HeldOpen(UniqueFd fd, std::atomic<std::size_t>& count) : fd_(std::move(fd)), count_(count) {
        ++count_;
    }
    ~HeldOpen() { --count_; }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    int Fd() const { return fd_.Get(); }

  private:
    UniqueFd fd_;
    std::atomic<std::size_t>& count_;
};

// A sub-folder to read: the `Index`th of `Parent`'s, named `HostName` inside `ParentFd`; or
// the folder counted, `Open` already.
struct Task {
    std::shared_ptr<Node> Parent;
    std::size_t Index = 0;
    std::string HostName;
    std::shared_ptr<HeldOpen> ParentFd;
    UniqueFd Open;
};

bool IsFolder(int fd, const char* hostName, unsigned char type) {
    if (type != DT_UNKNOWN) return type == DT_DIR;
    struct stat st {};
    return ::fstatat(fd, hostName, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// The sub-folder `hostName` of the open folder `fd` holds no sub-folder by its two links. Its
// read would find it so too, or not open or not read it, or find it on another volume, and
// count it alone all the same.
bool HoldsNoFolder(int fd, const char* hostName) {
    struct statx st {};
    return ::statx(fd, hostName, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, STATX_NLINK, &st) == 0 &&
           (st.stx_mask & STATX_NLINK) != 0 && st.stx_nlink == 2;
}

}  // namespace

// What each thread owns: its copy of the order, its buffers.
struct CountReader {
    // A sub-folder of the folder read: its name with "\\", then its host name with a NUL, in
    // Names. A wide folder's take a record of 12 bytes and their text.
    struct SubFolder {
        std::uint32_t At = 0;
        std::uint16_t NameLength = 0;
        bool Leaf = false;  // counted alone, as added
    };
    explicit CountReader(const NameCollator& collator) : Collator(collator.Clone()) {}
    std::string_view Name(const SubFolder& sub) const {
        return std::string_view(Names).substr(sub.At, sub.NameLength);
    }
    const char* HostName(const SubFolder& sub) const {
        return Names.c_str() + sub.At + sub.NameLength;
    }

    std::unique_ptr<const NameCollator> Collator;
    DirectoryReader Directory;
    std::string Names;
    std::vector<SubFolder> SubFolders;
};

struct CountState {
    CountState(std::uint64_t volume, ParallelFolderCount::Settings settings)
        : Volume(volume),
          Config(std::move(settings)),
          NamesGeneration(Config.KeepNames ? Config.KeepNames->Generation() : 0) {}

    // Runs tasks until the count is over or stopped.
    void Work(CountReader& reader);
    void Run(Task& task, CountReader& reader);
    // Reads the open folder of `node` and hands on its sub-folders.
    void Read(const std::shared_ptr<Node>& node, UniqueFd fd, CountReader& reader);
    // Whether the names of the open folder `fd` of `node`, about to be read, are to be kept:
    // then `names` knows the folder and the read's start.
    bool KeepsNames(const Node& node, int fd, CountedNames::Names& names) const;
    // The sub-tree of the `index`th sub-folder of `parent` holds `folders`, those below it in
    // `below`; on up to the folder counted as sub-trees end.
    void Finish(std::shared_ptr<Node> parent, std::size_t index, std::size_t folders,
                std::unique_ptr<FolderTree> below);
    // Takes a task to run; false once the count is over. With `until`, gives up at that time.
    bool Take(Task& task, const Clock::time_point* until);
    void End(ParallelFolderCount::Result result);
    // A thread started for the count has ended, or was refused.
    void Left();
    // Waits until every thread started has ended.
    void WaitForThreads();

    const std::uint64_t Volume;
    const ParallelFolderCount::Settings Config;
    const std::uint64_t NamesGeneration;  // of the names kept, as the count began
    std::atomic<std::size_t> Held = 0;
    std::atomic<std::size_t> Found = 1;
    std::atomic<bool> Ended = false;  // Over, to be read without the lock

    std::mutex Mutex;
    std::condition_variable Wake;  // a task, or the end
    std::vector<Task> Tasks;       // the newest first out: the count goes deep before wide
    std::size_t Idle = 0;
    std::size_t Running = 0;           // threads started and not ended yet
    std::condition_variable LastLeft;  // Running fell to 0
    bool Over = false;
    ParallelFolderCount::Result Outcome = ParallelFolderCount::Result::Counted;
    CountedFolder Counted;
};

void CountState::End(ParallelFolderCount::Result result) {
    std::vector<Task> dropped;  // let go of outside the lock
    {
        const std::lock_guard lock(Mutex);
        if (Over) return;
        Over = true;
        Ended = true;
        Outcome = result;
        dropped.swap(Tasks);
    }
    Wake.notify_all();
}

void CountState::Left() {
    bool last = false;
    {
        const std::lock_guard lock(Mutex);
        last = --Running == 0;
    }
    if (last) LastLeft.notify_all();
}

void CountState::WaitForThreads() {
    std::unique_lock lock(Mutex);
    LastLeft.wait(lock, [this] { return Running == 0; });
}

bool CountState::Take(Task& task, const Clock::time_point* until) {
    std::unique_lock lock(Mutex);
    const auto ready = [this] { return Over || !Tasks.empty(); };
    ++Idle;
    if (until == nullptr) {
        Wake.wait(lock, ready);
    } else {
        Wake.wait_until(lock, *until, ready);
    }
    --Idle;
    if (Over || Tasks.empty()) return false;
    task = std::move(Tasks.back());
    Tasks.pop_back();
    return true;
}

void CountState::Finish(std::shared_ptr<Node> parent, std::size_t index, std::size_t folders,
                        std::unique_ptr<FolderTree> below) {
    for (;;) {
        if (!parent) {
            {
                const std::lock_guard lock(Mutex);
                Counted = {folders, std::move(below)};
            }
            End(ParallelFolderCount::Result::Counted);
            return;
        }
        FolderTree::SubFolder& sub = parent->Below->SubFolders[index];
        sub.Folders = folders;
        sub.Below = std::move(below);
        parent->Folders.fetch_add(folders, std::memory_order_relaxed);
        // The last sub-tree to end sees every other one's count.
        if (parent->Waiting.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        folders = parent->Folders.load(std::memory_order_relaxed);
        below = std::move(parent->Below);
        index = parent->Index;
        parent = std::move(parent->Parent);
    }
}

bool CountState::KeepsNames(const Node& node, int fd, CountedNames::Names& names) const {
    // The folder counted is the scan's first, listed by then.
    if (!Config.KeepNames || !node.Parent || !Config.KeepNames->HasRoom()) return false;
    FolderState state;
    if (!StatFolder(fd, state) || state.Removed) return false;
    names.Id = state.Id;
    names.ReadStart = Config.Rule.Now();
    return true;
}

void CountState::Read(const std::shared_ptr<Node>& node, UniqueFd fd, CountReader& reader) {
    auto& subFolders = reader.SubFolders;
    std::string& names = reader.Names;
    subFolders.clear();
    names.clear();
    CountedNames::Names kept;
    const bool keeping = KeepsNames(*node, fd.Get(), kept);
    const int error =
        reader.Directory.ForEach(fd.Get(), [&](std::string_view hostName, unsigned char type) {
            if (keeping) kept.Add(hostName);
            if (!IsFolder(fd.Get(), hostName.data(), type)) return;
            CountReader::SubFolder& sub = subFolders.emplace_back();
            sub.At = static_cast<std::uint32_t>(names.size());
            names += DecodeName(hostName);
            names += '\\';
            sub.NameLength = static_cast<std::uint16_t>(names.size() - sub.At);
            names += hostName;
            names += '\0';
        });
    if (keeping && error == 0) Config.KeepNames->Keep(std::move(kept), NamesGeneration);
    // A folder read in part counts as one that cannot be read: empty.
    // The node lets go of its parent as it ends, so that the thread that goes up through the
    // parent once its last sub-tree ends is the only one to touch it.
    if (error != 0 || subFolders.empty()) {
        Finish(std::move(node->Parent), node->Index, 1, nullptr);
        return;
    }
    // In the scan's order. Names of one folder differ, so no two compare equal.
    const NameCollator& collator = *reader.Collator;
    std::sort(subFolders.begin(), subFolders.end(), [&](const auto& a, const auto& b) {
        return collator.Compare(reader.Name(a), reader.Name(b)) < 0;
    });
    auto tree = std::make_unique<FolderTree>();
    tree->SubFolders.reserve(subFolders.size());
    for (const auto& sub : subFolders) tree->Add(reader.Name(sub));
    // Those that hold no sub-folder are counted here; each of the others is a task.
    std::size_t tasks = subFolders.size();
    if (Config.LeavesByLinks) {
        for (CountReader::SubFolder& sub : subFolders) {
            if (!HoldsNoFolder(fd.Get(), reader.HostName(sub))) continue;
            sub.Leaf = true;
            --tasks;
        }
    }
    const std::size_t leaves = subFolders.size() - tasks;
    Found += subFolders.size();
    if (tasks == 0) {
        Finish(std::move(node->Parent), node->Index, 1 + leaves, std::move(tree));
        return;
    }
    if (Held.load() >= Config.MostHeld) {
        End(ParallelFolderCount::Result::TooDeep);
        return;
    }
    node->Below = std::move(tree);
    node->Folders = 1 + leaves;
    node->Waiting = tasks;
    auto held = std::make_shared<HeldOpen>(std::move(fd), Held);
    std::size_t wake = 0;
    {
        const std::lock_guard lock(Mutex);
        if (Over) return;
        // The first sub-folder is taken first, so the count runs roughly in the scan's order.
        for (std::size_t i = subFolders.size(); i-- > 0;) {
            if (subFolders[i].Leaf) continue;
            Tasks.push_back({node, i, reader.HostName(subFolders[i]), held, UniqueFd()});
        }
        // Before any task can be taken, the tasks alone hold the folder open: it closes once
        // the last of them has opened.
        held.reset();
        wake = std::min(Idle, tasks);
    }
    for (; wake > 0; --wake) Wake.notify_one();
}

void CountState::Run(Task& task, CountReader& reader) {
    const int fd = task.Open.Valid() ? task.Open.Release()
                                     : OpenChildFolder(task.ParentFd->Fd(), task.HostName.c_str(),
                                                       Volume, Config.UseOpenat2);
    task.ParentFd.reset();
    if (fd < 0) {
        Finish(std::move(task.Parent), task.Index, 1, nullptr);
        return;
    }
    auto node = std::make_shared<Node>();
    node->Parent = std::move(task.Parent);
    node->Index = task.Index;
    Read(node, UniqueFd(fd), reader);
}

void CountState::Work(CountReader& reader) {
    Task task;
    while (Take(task, nullptr)) {
        Run(task, reader);
        task = Task{};
    }
}

ParallelFolderCount::ParallelFolderCount(UniqueFd root, std::uint64_t volume,
                                         const NameCollator& collator, const Settings& settings)
    : state_(std::make_shared<CountState>(volume, settings)),
      reader_(std::make_unique<CountReader>(collator)) {
    // The folder counted is the first task, for whichever thread comes first.
    Task first;
    first.Open = std::move(root);
    state_->Tasks.push_back(std::move(first));
    // Each thread gets its copy of the order here, while only this thread uses `collator`, and
    // lets go of it before it says it has ended.
    for (std::size_t i = 0; i < settings.Threads; ++i) {
        {
            const std::lock_guard lock(state_->Mutex);
            ++state_->Running;
        }
        const bool started = StartThread(
            settings.StartThread,
            [state = state_, reader = std::make_shared<CountReader>(collator)]() mutable {
                state->Work(*reader);
                reader.reset();
                state->Left();
            });
        if (started) {
            ++threads_;
        } else {
            state_->Left();  // as many as the system grants
        }
    }
}

// However the count ends, its threads stop. After a count that ended they are idle and end at
// once, and are waited for; after a stop one may be inside a read, which it need not be.
ParallelFolderCount::~ParallelFolderCount() {
    state_->End(Result::Stopped);
    if (state_->Outcome != Result::Stopped) state_->WaitForThreads();
}

bool ParallelFolderCount::Over() const {
    return state_->Ended.load();
}

std::size_t ParallelFolderCount::Found() const {
    return state_->Found.load();
}

ParallelFolderCount::Result ParallelFolderCount::Finish(
    const std::function<bool(std::size_t)>& waiting, CountedFolder& counted) {
    CountState& state = *state_;
    Clock::time_point due = Clock::now() + state.Config.WaitingEvery;
    Task task;
    for (;;) {
        if (Clock::now() >= due) {
            if (!waiting(state.Found.load())) {
                state.End(Result::Stopped);
                return Result::Stopped;
            }
            due = Clock::now() + state.Config.WaitingEvery;
        }
        if (state.Take(task, &due)) {
            state.Run(task, *reader_);
            task = Task{};
            continue;
        }
        const std::lock_guard lock(state.Mutex);
        if (!state.Over) continue;
        if (state.Outcome == Result::Counted) counted = std::move(state.Counted);
        return state.Outcome;
    }
}
