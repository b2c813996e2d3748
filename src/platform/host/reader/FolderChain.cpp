#include "FolderChain.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "ChildFolder.h"
#include "FolderState.h"
#include "HostFacts.h"
#include "platform/FindError.h"
#include "platform/NameCodec.h"

namespace {

// Internal: the folder to open below was removed, so the one above must be opened again.
constexpr int kStale = -1;

bool Removed(int fd) {
    FolderState state;
    return StatFolder(fd, state) && state.Removed;
}

}  // namespace

FolderChain::FolderChain(bool useOpenat2) : useOpenat2_(useOpenat2) {}

bool FolderChain::Openat2Available() {
    return Openat2Works();
}

int FolderChain::OpenChild(int at, const char* hostName) const {
    return OpenChildFolder(at, hostName, volume_, useOpenat2_);
}

int FolderChain::LookAtChild(int at, const char* hostName, FolderState& state) const {
    struct statx st {};
    if (::statx(at, hostName, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC,
                kFolderStateMask, &st) != 0) {
        return -errno;
    }
    // The errors of the open it stands for: through no link, onto no other volume.
    if (S_ISLNK(st.stx_mode)) return -ELOOP;
    if (!S_ISDIR(st.stx_mode)) return -ENOTDIR;
    if (VolumeOf(st) != volume_) return -EXDEV;
    state = FolderStateOf(st);
    return 0;
}

void FolderChain::Clear() {
    levels_.clear();
    left_.clear();
    asked_.clear();
    host_.clear();
    held_.clear();
    drive_ = 0;
    rootFd_ = -1;
}

void FolderChain::Truncate(std::size_t levels) {
    while (levels_.size() > levels) {
        if (levels_.back().Fd.Valid()) {
            held_.pop_back();
            left_.push_back(std::move(levels_.back().Fd));
        }
        levels_.pop_back();
    }
    if (levels_.empty()) return;
    asked_.resize(levels_.back().AskedEnd);
    host_.resize(levels_.back().HostEnd);
}

void FolderChain::DropDeepest() {
    Truncate(levels_.size() - 1);
}

bool FolderChain::AdoptDeepest(UniqueFd fd) {
    if (levels_.size() < 2 || levels_.back().Fd.Valid()) return false;
    levels_.back().Fd = std::move(fd);
    held_.push_back(levels_.size() - 1);
    if (held_.size() > kMostHeld) Thin();
    return true;
}

void FolderChain::Push(std::string_view name, std::string_view hostName, int fd,
                       const FolderState* state) {
    if (levels_.size() > 1) asked_ += '\\';
    asked_ += name;
    if (!host_.ends_with('/')) host_ += '/';
    const std::size_t hostBegin = host_.size();
    host_ += hostName;
    levels_.push_back({asked_.size(), hostBegin, host_.size(), UniqueFd(fd),
                       ChildHash(levels_.back().Hash, hostName), state != nullptr,
                       state != nullptr ? *state : FolderState{}});
    if (fd < 0) return;
    held_.push_back(levels_.size() - 1);
    if (held_.size() > kMostHeld) Thin();
}

void FolderChain::Thin() {
    // Only the levels that hold one are looked at: a chain thousands of folders deep holds a
    // few dozen.
    std::vector<std::size_t> kept;
    bool drop = false;
    for (const std::size_t level : held_) {
        if (level + kDeepestHeld < levels_.size()) {
            if (drop) {
                levels_[level].Fd.Reset();
                drop = false;
                continue;
            }
            drop = true;
        }
        kept.push_back(level);
    }
    held_ = std::move(kept);
}

std::string_view FolderChain::HostNameOf(const Level& level) const {
    return std::string_view(host_).substr(level.HostBegin, level.HostEnd - level.HostBegin);
}

int FolderChain::FdOf(std::size_t level) {
    if (level == 0) return rootFd_;
    if (levels_[level].Fd.Valid()) return levels_[level].Fd.Get();
    // Opened again by its name on disk from the nearest folder held above it.
    const int at = FdOf(level - 1);
    if (at < 0) return -1;
    const std::string hostName(HostNameOf(levels_[level]));
    const int fd = OpenChild(at, hostName.c_str());
    if (fd < 0) {
        errno = -fd;
        return -1;
    }
    levels_[level].Fd.Reset(fd);
    held_.insert(std::lower_bound(held_.begin(), held_.end(), level), level);
    return fd;
}

DrivePath FolderChain::OnDisk() const {
    DrivePath path{static_cast<char>(drive_ - 'A' + 'a'), {}};
    for (std::size_t i = 1; i < levels_.size(); ++i) {
        path.Components.push_back(DecodeName(HostNameOf(levels_[i])));
    }
    return path;
}

int FolderChain::Fd() {
    if (levels_.empty()) {
        errno = EBADF;
        return -1;
    }
    const int fd = FdOf(levels_.size() - 1);
    // Only levels above the deepest ones go, so not this one.
    if (held_.size() > kMostHeld) Thin();
    return fd;
}

const FolderState* FolderChain::ParentState() const {
    if (levels_.size() < 2) return nullptr;
    const Level& parent = levels_[levels_.size() - 2];
    return parent.Reached ? &parent.State : nullptr;
}

bool FolderChain::PushKnown(std::string_view name, const std::string& hostName, Knower& knower,
                            FolderState& state) {
    if (!levels_.back().Reached) return false;
    const FolderState parent = levels_.back().State;
    Push(name, hostName, -1, nullptr);
    Level& known = levels_.back();
    if (knower.Knows(parent, known.Hash, hostName, host_, state)) {
        known.Reached = true;
        known.State = state;
        return true;
    }
    Truncate(levels_.size() - 1);
    return false;
}

int FolderChain::OpenNext(std::string_view name, const CaseFinder& finder, FolderState* state,
                          Knower* knower) {
    std::string hostName = EncodeName(name);
    if (!IsHostName(hostName)) return kErrorPathNotFound;
    // Known, it needs no descriptor of the folder above either.
    if (knower != nullptr && PushKnown(name, hostName, *knower, *state)) return kFindOk;
    const int at = Fd();
    if (at < 0) return kStale;
    const auto step = [&] {
        return state != nullptr ? LookAtChild(at, hostName.c_str(), *state)
                                : OpenChild(at, hostName.c_str());
    };
    int fd = step();
    if (fd == -ENOENT) {
        if (levels_.size() > 1 && Removed(at)) return kStale;
        std::optional<std::string> found = finder(at, name);
        if (!found) return kErrorPathNotFound;
        hostName = std::move(*found);
        fd = step();
    }
    if (fd < 0) return FindErrorOf(-fd);
    Push(name, hostName, state != nullptr ? -1 : fd, state);
    return kFindOk;
}

int FolderChain::StateOfDeepest(FolderState& state) {
    Level& deepest = levels_.back();
    int code = kFindOk;
    if (levels_.size() == 1 || deepest.Fd.Valid()) {
        if (!StatFolder(levels_.size() == 1 ? rootFd_ : deepest.Fd.Get(), state)) {
            code = FindErrorOf(errno);
        }
    } else {
        // Not open: looked at again by its name on disk from the folder above.
        const int at = FdOf(levels_.size() - 2);
        const std::string hostName(HostNameOf(deepest));
        const int looked = at < 0 ? -errno : LookAtChild(at, hostName.c_str(), state);
        // Gone from that name: it is walked to again, as a folder not reached yet.
        if (looked == -ENOENT) return kStale;
        if (looked < 0) code = FindErrorOf(-looked);
    }
    if (code != kFindOk) return code;
    deepest.Reached = true;
    deepest.State = state;
    return kFindOk;
}

int FolderChain::Open(const DriveRoot& root, std::string_view asked, const CaseFinder& finder) {
    return Walk(root, asked, finder, nullptr, nullptr);
}

int FolderChain::Reach(const DriveRoot& root, std::string_view asked, const CaseFinder& finder,
                       FolderState& state, Knower* knower) {
    return Walk(root, asked, finder, &state, knower);
}

int FolderChain::Walk(const DriveRoot& root, std::string_view asked, const CaseFinder& finder,
                      FolderState* state, Knower* knower) {
    if (levels_.empty() || drive_ != asked[0] || rootFd_ != root.Fd.Get()) {
        Clear();
        drive_ = asked[0];
        rootFd_ = root.Fd.Get();
        volume_ = root.Volume;
        asked_.assign(asked.substr(0, 3));
        host_ = root.HostPath;
        levels_.push_back({asked_.size(), 0, host_.size(), UniqueFd(), root.Volume, false, {}});
    }
    for (;;) {
        // The levels whose names end where `asked` has a separator or ends, within the part
        // it shares with the chain, stay; a walk's next folder nearly always holds them all.
        std::size_t shared = asked_.size();
        if (!asked.starts_with(asked_)) {
            shared = static_cast<std::size_t>(
                std::mismatch(asked.begin(), asked.end(), asked_.begin(), asked_.end()).first -
                asked.begin());
        }
        const auto stays = [&](const Level& level) {
            return level.AskedEnd <= shared &&
                   (asked.size() == level.AskedEnd || asked[level.AskedEnd] == '\\');
        };
        // Every level that stays lies above every one that does not, but for the last level
        // within the shared part, which may end inside a longer name.
        std::size_t keep = static_cast<std::size_t>(
            std::partition_point(levels_.begin() + 1, levels_.end(),
                                 [&](const Level& level) { return level.AskedEnd <= shared; }) -
            levels_.begin());
        if (keep > 1 && !stays(levels_[keep - 1])) --keep;
        Truncate(keep);
        std::size_t at = levels_.size() == 1 ? 3 : asked_.size() + 1;
        int code = kFindOk;
        bool lookedAt = false;  // the deepest folder, just now
        while (at < asked.size() && code == kFindOk) {
            const std::size_t end = std::min(asked.find('\\', at), asked.size());
            lookedAt = state != nullptr && end == asked.size();
            code = OpenNext(asked.substr(at, end - at), finder, lookedAt ? state : nullptr,
                            lookedAt ? knower : nullptr);
            at = end + 1;
        }
        if (code == kFindOk && state != nullptr && !lookedAt) code = StateOfDeepest(*state);
        // Opened, where only looked at before.
        if (code == kFindOk && state == nullptr && Fd() < 0) code = FindErrorOf(errno);
        if (code != kStale) return code;
        if (levels_.size() > 1) DropDeepest();
    }
}
