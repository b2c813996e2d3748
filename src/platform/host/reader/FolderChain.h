// The folders on the way from a drive's root down to the folder a walk is in, each reached from
// the one above it by its single name: no path from the root is handed to the host, so no
// length limit applies, and going one folder deeper costs one statx, or one open where the
// folder is read or folders below it are reached. A bounded number hold a descriptor (the
// deepest ones, and a spread above them); a folder whose descriptor was let go is opened
// again, by its names on disk, from the nearest one held. A descriptor may also come from the
// one who read the folder (AdoptDeepest), and those of the folders the chain leaves go to its
// caller to close (TakeLeft), so that neither open nor close need be the walking thread's.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FolderState.h"
#include "platform/DrivePath.h"
#include "platform/host/base/UniqueFd.h"

// The open root folder of a drive, the volume it lies on and its host path.
struct DriveRoot {
    UniqueFd Fd;
    std::uint64_t Volume = 0;
    std::string HostPath;
};

class FolderChain {
  public:
    // The host name of the entry of the open folder `fd` equal to `name` without regard to
    // case; nothing when there is none.
    using CaseFinder = std::function<std::optional<std::string>(int fd, std::string_view name)>;
    // Tells what the deepest folder is without a look at it, where its caller knows: of the
    // folder named `hostName` in the folder `parent` (as the chain reached it), with the hash
    // `hash` and the host path `hostPath`. True when it fills `state`.
    class Knower {
      public:
        virtual bool Knows(const FolderState& parent, std::uint64_t hash, std::string_view hostName,
                           std::string_view hostPath, FolderState& state) = 0;

      protected:
        ~Knower() = default;
    };
    static constexpr std::size_t kMostHeld = 48;
    static constexpr std::size_t kDeepestHeld = 16;
    // Descriptors of folders left that the caller lets pile up before it closes them.
    static constexpr std::size_t kMostLeft = 32;

    // `useOpenat2` opens each name with the kernel's own link and mount checks; without it
    // with O_NOFOLLOW and a comparison of the volumes.
    explicit FolderChain(bool useOpenat2);
    static bool Openat2Available();

    // Opens the folder `asked` of the drive `root` belongs to: "X:\" or "X:\a\b", names
    // without "." or "..", each opened as it is, else as found ignoring case by `finder`.
    // The levels the chain already holds are kept, the deepest one open. Returns kFindOk, or
    // the error code, with the chain ending at the folder that could be reached last.
    int Open(const DriveRoot& root, std::string_view asked, const CaseFinder& finder);
    // The same, but the deepest folder is only looked at, by one statx of its name from the
    // folder above, and `state` tells what it is now: it is opened when its descriptor is
    // first asked for (Fd). Most folders a walk lists come read already, and need no
    // descriptor unless folders below them are reached. Where `knower` knows the deepest
    // folder, reached from the one above it that the chain held and had reached, it is not
    // looked at, and `state` is what the knower tells.
    int Reach(const DriveRoot& root, std::string_view asked, const CaseFinder& finder,
              FolderState& state, Knower* knower = nullptr);
    // Lets the deepest folder go, found removed; it is opened again by its name if asked.
    void DropDeepest();
    // Holds `fd` as the deepest folder's descriptor, unless it holds one: a descriptor of the
    // very folder its state was last found to be (the same mount and inode). True when held.
    bool AdoptDeepest(UniqueFd fd);
    void Clear();
    // The descriptors of the folders the chain left since it was last asked, to be closed by
    // the caller (a close is the cost of a status check); Clear closes them itself.
    std::vector<UniqueFd> TakeLeft() { return std::exchange(left_, {}); }
    std::size_t LeftCount() const { return left_.size(); }

    bool Empty() const { return levels_.empty(); }
    // The deepest folder's descriptor, opened when it was not or was let go; -1, with errno
    // set, when that fails.
    int Fd();
    // The folder above the deepest one as it was when it was last reached; nullptr when it was
    // only opened on the way.
    const FolderState* ParentState() const;
    std::string_view AskedPath() const { return asked_; }
    // The deepest folder's path with the names as they are on disk.
    DrivePath OnDisk() const;
    std::string_view HostPath() const { return host_; }
    bool AtRoot() const { return levels_.size() == 1; }
    std::uint64_t Volume() const { return volume_; }
    std::size_t HeldCount() const { return held_.size(); }
    // Names the deepest folder by its drive and names on disk (ChildHash).
    std::uint64_t PathHash() const { return levels_.back().Hash; }
    std::size_t Depth() const { return levels_.size() - 1; }
    // The PathHash of the folder `depth` (at most Depth()) folders below the root on the way.
    std::uint64_t PathHashAt(std::size_t depth) const { return levels_[depth].Hash; }

  private:
    struct Level {
        std::size_t AskedEnd = 0;
        std::size_t HostBegin = 0;  // of its name on disk in the host path
        std::size_t HostEnd = 0;
        UniqueFd Fd;  // not held when invalid; the root's is the drive's own
        std::uint64_t Hash = 0;
        bool Reached = false;  // State is what it was when it was last reached
        FolderState State;
    };
    // Opens `hostName` in the open folder `at`: the descriptor, or -errno.
    int OpenChild(int at, const char* hostName) const;
    // Looks at the folder `hostName` in the open folder `at` as OpenChild would open it: 0, or
    // -errno of the open it stands for.
    int LookAtChild(int at, const char* hostName, FolderState& state) const;
    // Goes one folder deeper: opens it, or with `state` only looks at it, unless `knower`
    // knows it.
    int OpenNext(std::string_view name, const CaseFinder& finder, FolderState* state,
                 Knower* knower);
    // Goes one folder deeper to the folder `hostName`, where `knower` knows it.
    bool PushKnown(std::string_view name, const std::string& hostName, Knower& knower,
                   FolderState& state);
    int Walk(const DriveRoot& root, std::string_view asked, const CaseFinder& finder,
             FolderState* state, Knower* knower);
    // The state of the deepest folder, which the chain held already.
    int StateOfDeepest(FolderState& state);
    int FdOf(std::size_t level);
    // The level's name on disk.
    std::string_view HostNameOf(const Level& level) const;
    void Push(std::string_view name, std::string_view hostName, int fd, const FolderState* state);
    void Truncate(std::size_t levels);
    // Lets every second descriptor above the deepest ones go once too many are held.
    void Thin();

    bool useOpenat2_;
    char drive_ = 0;
    int rootFd_ = -1;
    std::uint64_t volume_ = 0;
    std::string asked_;
    std::string host_;
    std::vector<Level> levels_;
    std::vector<std::size_t> held_;  // the levels below the root that hold one, upwards
    std::vector<UniqueFd> left_;
};
