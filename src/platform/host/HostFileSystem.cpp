#include "HostFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "CoarseClock.h"
#include "HostFacts.h"
#include "ProgramFolder.h"
#include "platform/FindError.h"
#include "platform/NameMatch.h"

namespace {

std::size_t LetterIndex(char letter) {
    return static_cast<std::size_t>(letter - 'a');
}

// Copies rather than moves the name: the entry may yet give a sub-folder its "." record.
void FillRecord(TSearchRec& rec, const ListedEntry& entry) {
    rec.Name = entry.Rec.Name;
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

std::optional<DrivePath> HostFileSystem::Resolve(std::string_view path) const {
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

int HostFileSystem::OpenFolder(DrivePath& path, int flags, UniqueFd& folder) {
    if (mounts_.Drive(path.Drive) == nullptr) return kErrorPathNotFound;
    const DriveRoot* root = Root(path.Drive);
    if (root == nullptr) return kErrorNotReady;
    // The kept folder is the latest opened, the held ones lie above it: the deeper is nearer.
    const HeldFolder* start = kept_.Above(path);
    if (const HeldFolder* held = held_.Above(path);
        held != nullptr &&
        (start == nullptr || held->Asked.Components.size() > start->Asked.Components.size())) {
        start = held;
    }
    return start != nullptr ? resolver_.Open(*root, *start, path.Components, flags, folder)
                            : resolver_.Open(*root, path.Components, flags, folder);
}

void HostFileSystem::KnownDots(const DrivePath& path, SearchedFolder& folder) {
    // A walk lists a folder right after the search of its parent gave the folder's entry:
    // that entry holds the folder's own record, and the parent's "." the record of "..".
    if (path.Components.empty()) return;
    for (auto it = searches_.rbegin(); it != searches_.rend(); ++it) {
        const DrivePath& parent = *it->Folder;
        if (parent.Drive != path.Drive || parent.Components.size() + 1 != path.Components.size() ||
            !std::equal(parent.Components.begin(), parent.Components.end(),
                        path.Components.begin())) {
            continue;
        }
        const ListedEntry& given = it->Found[it->Next - 1];
        if (given.Rec.Name == path.Components.back() && (given.Rec.Attr & faDirectory) != 0) {
            folder.Self = &given.Rec;
        }
        const ListedEntry& first = it->Found[0];
        if (first.Rec.Name == ".") folder.Parent = &first.Rec;
        return;
    }
}

int HostFileSystem::Collect(const std::string& spec, std::int32_t attr, SearchDetail detail,
                            Search& search) {
    const SplitSpecification split = SplitSpec(spec);
    // The look-ups of a folder's files name it by the same absolute text: no need to resolve.
    const std::string_view absoluteFolder =
        IsAbsoluteDrivePath(split.Folder) ? split.Folder : std::string_view();
    std::optional<DrivePath> resolved;
    bool held = kept_.Holds(absoluteFolder);
    if (!held) {
        resolved = Resolve(split.Folder);
        if (!resolved) return kErrorPathNotFound;
        held = kept_.Holds(*resolved);
    }
    if (held) {
        if (const std::optional<int> code = SearchKept(split.Pattern, attr, detail, true, search)) {
            return *code;
        }
        if (!resolved) resolved = Resolve(split.Folder);
    }
    const int opened = KeepFolder(absoluteFolder, std::move(*resolved));
    if (opened != kFindOk) return opened;
    return *SearchKept(split.Pattern, attr, detail, false, search);
}

int HostFileSystem::KeepFolder(std::string_view absoluteFolder, DrivePath asked) {
    DrivePath onDisk = asked;
    UniqueFd fd;
    const int opened = OpenFolder(onDisk, O_RDONLY, fd);
    if (opened != kFindOk) {
        kept_.Drop();
        return opened;
    }
    held_.Update(asked, kept_.Release());
    kept_.Keep(absoluteFolder, std::move(asked), std::move(onDisk), std::move(fd));
    return kFindOk;
}

std::optional<int> HostFileSystem::SearchKept(std::string_view pattern, std::int32_t attr,
                                              SearchDetail detail, bool reused, Search& search) {
    search.Folder = kept_.OnDisk();
    if (pattern.empty()) return kErrorFileNotFound;
    const DrivePath& path = *search.Folder;
    SearchedFolder folder{kept_.Fd(), path.Components.empty(), Root(path.Drive)->Volume, {}};
    Listing& found = search.Found;
    if (!HasWildcard(pattern)) {
        lister_.Lookup(folder, pattern, attr, detail, found);
        if (found.Size() != 0) return kFindOk;
        // Missing from a reused folder: it may have been removed or replaced since.
        if (reused) return std::nullopt;
        return kErrorFileNotFound;
    }

    if (reused) {
        const KeptFolder::State state = kept_.Check();
        if (state == KeptFolder::State::Removed) return std::nullopt;
        if (state == KeptFolder::State::Unchanged && detail == SearchDetail::Kind) {
            TakeKeptListing(pattern, attr, search);
            return found.Size() == 0 ? kErrorFileNotFound : kFindOk;
        }
        if (::lseek(folder.Fd, 0, SEEK_SET) != 0) return FindErrorOf(errno);
    }
    const bool complete =
        detail == SearchDetail::Kind && FolderLister::TakesEverything(pattern, attr);
    if (complete && !reused && recent_.Take(folder.Fd, found, search.ReadStart)) {
        search.CompleteOf = kept_.Generation();
        return found.Size() == 0 ? kErrorFileNotFound : kFindOk;
    }
    if (detail == SearchDetail::Full) {
        KnownDots(path, folder);
    } else {
        folder.HostPath = mounts_.HostPathOf(path);
    }
    const timespec readStart = CoarseRealTime();
    const int error = lister_.List(folder, pattern, attr, detail, found);
    if (error != 0) return FindErrorOf(error);
    if (complete) {
        search.CompleteOf = kept_.Generation();
        search.ReadStart = readStart;
        search.ReadFromDisk = true;
    }
    return found.Size() == 0 ? kErrorFileNotFound : kFindOk;
}

void HostFileSystem::TakeKeptListing(std::string_view pattern, std::int32_t attr, Search& search) {
    if (!FolderLister::TakesEverything(pattern, attr)) {
        FolderLister::Select(kept_.KeptListing(), pattern, attr, search.Found);
        return;
    }
    // The same search again: it takes the listing, and gives it back when it is closed.
    search.ReadStart = kept_.ReadStart();
    search.Found = kept_.TakeListing(std::move(search.Found));
    search.CompleteOf = kept_.Generation();
}

Listing HostFileSystem::SpareListing() {
    // Listings are reused from closed searches, so a walk does not grow one per folder.
    if (spareListings_.empty()) return {};
    Listing listing = std::move(spareListings_.back());
    spareListings_.pop_back();
    return listing;
}

int HostFileSystem::FindFirst(const std::string& spec, std::int32_t attr, TSearchRec& rec,
                              SearchDetail detail) {
    Search search;
    search.Found = SpareListing();
    const int code = Collect(spec, attr, detail, search);
    if (code != kFindOk) {
        search.Found.Clear();
        spareListings_.push_back(std::move(search.Found));
        return code;
    }
    FillRecord(rec, search.Found[0]);
    rec.Handle = search.Handle = ++lastHandle_;
    search.Next = 1;
    searches_.push_back(std::move(search));
    return kFindOk;
}

HostFileSystem::Search* HostFileSystem::OpenSearch(FindHandle handle) {
    // Searches nest: the one asked for is nearly always the newest.
    const auto it = std::find_if(searches_.rbegin(), searches_.rend(),
                                 [&](const Search& search) { return search.Handle == handle; });
    return it == searches_.rend() ? nullptr : &*it;
}

int HostFileSystem::FindNext(TSearchRec& rec) {
    Search* search = OpenSearch(rec.Handle);
    if (search == nullptr || search->Next == search->Found.Size()) return kErrorNoMoreFiles;
    FillRecord(rec, search->Found[search->Next++]);
    return kFindOk;
}

void HostFileSystem::FindClose(TSearchRec& rec) {
    if (Search* search = OpenSearch(rec.Handle)) {
        if (search->CompleteOf == kept_.Generation()) {
            if (search->ReadFromDisk) recent_.Keep(kept_.Fd(), search->Found, search->ReadStart);
            spareListings_.push_back(
                kept_.KeepListing(std::move(search->Found), search->ReadStart));
        } else {
            search->Found.Clear();
            spareListings_.push_back(std::move(search->Found));
        }
        searches_.erase(searches_.begin() + (search - searches_.data()));
    }
    rec.Handle = kNoSearch;
}

void HostFileSystem::LetGoOfOpenFolders() {
    recent_.Clear();
    kept_.Drop();
    held_.Drop();
    for (std::optional<DriveRoot>& root : roots_) root.reset();
}

std::string HostFileSystem::CurrentDirectory() {
    return FormatDrivePath(working_);
}

int HostFileSystem::SetCurrentDirectory(const std::string& path) {
    std::optional<DrivePath> target = Resolve(path);
    if (!target) return kErrorPathNotFound;
    UniqueFd fd;
    const int opened = OpenFolder(*target, O_PATH, fd);
    if (opened != kFindOk) return opened;
    if (::fchdir(fd.Get()) != 0) return FindErrorOf(errno);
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

std::optional<char> HostFileSystem::DriveRootedAt(const std::string& folder) {
    const std::optional<DrivePath> path = Resolve(folder);
    if (!path) return std::nullopt;
    const std::optional<DrivePath> drive = mounts_.DrivePathOf(mounts_.HostPathOf(*path));
    if (!drive || !drive->Components.empty() || drive->Drive == path->Drive) return std::nullopt;
    return drive->Drive;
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
    return ProgramFolderName(
        mounts_, length > 0 ? std::string_view(buffer, static_cast<std::size_t>(length)) : "/");
}

std::string HostFileSystem::HostPath(const std::string& path) {
    if (IsHostFormPath(path)) return HostBytesOfHostForm(path);
    const std::optional<DrivePath> resolved = Resolve(path);
    return resolved ? mounts_.HostPathOf(*resolved) : std::string();
}
