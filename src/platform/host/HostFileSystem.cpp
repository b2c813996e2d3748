#include "HostFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>

#include "HostFacts.h"
#include "platform/FindError.h"
#include "platform/NameMatch.h"

namespace {

std::size_t LetterIndex(char letter) {
    return static_cast<std::size_t>(letter - 'a');
}

void FillRecord(TSearchRec& rec, ListedEntry& entry) {
    rec.Name = std::move(entry.Rec.Name);
    rec.Attr = entry.Rec.Attr;
    rec.Size = entry.Rec.Size;
    rec.Time = entry.Rec.Time;
}

// The process's working folder as a drive path: C:\ when it lies on no drive.
DrivePath StartingFolder(const MountTable& mounts) {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return DrivePath{'c', {}};
    return mounts.DrivePathOf(buffer).value_or(DrivePath{'c', {}});
}

}  // namespace

HostFileSystem::HostFileSystem(MountTable mounts, bool useOpenat2)
    : mounts_(std::move(mounts)),
      resolver_(reader_, useOpenat2),
      lister_(reader_, mounts_),
      working_(StartingFolder(mounts_)) {}

DrivePath HostFileSystem::RememberedFolder(char letter) const {
    if (letter == working_.Drive) return working_;
    const auto& remembered = remembered_[LetterIndex(letter)];
    return remembered ? *remembered : DrivePath{letter, {}};
}

std::optional<DrivePath> HostFileSystem::Resolve(const std::string& path) const {
    return ResolveDrivePath(path, working_, [&](char letter) { return RememberedFolder(letter); });
}

const DriveRoot* HostFileSystem::Root(char letter) {
    const DriveInfo* drive = mounts_.Drive(letter);
    if (drive == nullptr) return nullptr;
    auto& root = roots_[LetterIndex(letter)];
    if (!root) {
        UniqueFd fd(::open(drive->Root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct statx st {};
        if (!fd.Valid() || ::statx(fd.Get(), "", AT_EMPTY_PATH, STATX_MNT_ID, &st) != 0) {
            return nullptr;
        }
        root = DriveRoot{std::move(fd), VolumeOf(st)};
    }
    return &*root;
}

int HostFileSystem::OpenFolder(const DrivePath& path, int flags, UniqueFd& folder,
                               std::vector<std::string>& actualNames) {
    if (mounts_.Drive(path.Drive) == nullptr) return kErrorPathNotFound;
    const DriveRoot* root = Root(path.Drive);
    if (root == nullptr) return kErrorNotReady;
    return resolver_.Open(*root, path.Components, flags, folder, actualNames);
}

int HostFileSystem::FindFirst(const std::string& spec, std::int32_t attr, TSearchRec& rec,
                              SearchDetail detail) {
    const SplitSpecification split = SplitSpec(spec);
    std::optional<DrivePath> path = Resolve(split.Folder);
    if (!path) return kErrorPathNotFound;
    UniqueFd fd;
    std::vector<std::string> actualNames;
    const int opened = OpenFolder(*path, O_RDONLY, fd, actualNames);
    if (opened != kFindOk) return opened;
    if (split.Pattern.empty()) return kErrorFileNotFound;

    path->Components = std::move(actualNames);
    SearchedFolder folder{fd.Get(), path->Components.empty(), Root(path->Drive)->Volume,
                          detail == SearchDetail::Kind ? mounts_.HostPathOf(*path) : ""};
    Search search;
    if (HasWildcard(split.Pattern)) {
        const int error = lister_.List(folder, split.Pattern, attr, detail, search.Entries);
        if (error != 0) return FindErrorOf(error);
    } else {
        lister_.Lookup(folder, split.Pattern, attr, detail, search.Entries);
    }
    if (search.Entries.empty()) return kErrorFileNotFound;

    FillRecord(rec, search.Entries.front());
    search.Next = 1;
    rec.Handle = ++lastHandle_;
    searches_.emplace(rec.Handle, std::move(search));
    return kFindOk;
}

int HostFileSystem::FindNext(TSearchRec& rec) {
    const auto it = searches_.find(rec.Handle);
    if (it == searches_.end() || it->second.Next == it->second.Entries.size()) {
        return kErrorNoMoreFiles;
    }
    FillRecord(rec, it->second.Entries[it->second.Next++]);
    return kFindOk;
}

void HostFileSystem::FindClose(TSearchRec& rec) {
    searches_.erase(rec.Handle);
    rec.Handle = kNoSearch;
}

std::string HostFileSystem::CurrentDirectory() {
    return FormatDrivePath(working_);
}

int HostFileSystem::SetCurrentDirectory(const std::string& path) {
    std::optional<DrivePath> target = Resolve(path);
    if (!target) return kErrorPathNotFound;
    UniqueFd fd;
    std::vector<std::string> actualNames;
    const int opened = OpenFolder(*target, O_PATH, fd, actualNames);
    if (opened != kFindOk) return opened;
    if (::fchdir(fd.Get()) != 0) return FindErrorOf(errno);
    target->Components = std::move(actualNames);
    working_ = *target;
    remembered_[LetterIndex(target->Drive)] = std::move(*target);
    return kFindOk;
}

std::string HostFileSystem::DriveDirectory(char letter) {
    if (letter < 'a' || letter > 'z') return {};
    return FormatDrivePath(RememberedFolder(letter));
}

std::vector<DriveInfo> HostFileSystem::Drives() {
    return mounts_.Drives();
}

bool HostFileSystem::GetDiskFreeSpace(const std::string& root, DiskSpace& space) {
    space = DiskSpace{};
    const std::optional<DrivePath> path = Resolve(root);
    if (!path || !path->Components.empty()) return false;
    const DriveRoot* drive = Root(path->Drive);
    struct statvfs st {};
    if (drive == nullptr || ::fstatvfs(drive->Fd.Get(), &st) != 0) return false;
    space = DiskSpace{1, st.f_frsize, st.f_bavail, st.f_blocks};
    return true;
}

std::string HostFileSystem::ProgramFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    std::string exe = length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : "/";
    exe.erase(std::max<std::size_t>(exe.rfind('/'), 1));
    std::string folder = FormatDrivePath(mounts_.DrivePathOf(exe).value_or(DrivePath{'c', {}}));
    if (!folder.ends_with('\\')) folder += '\\';
    return folder;
}

std::string HostFileSystem::HostPath(const std::string& path) {
    const std::optional<DrivePath> resolved = Resolve(path);
    return resolved ? mounts_.HostPathOf(*resolved) : std::string();
}
