#include "MemoryVolume.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/NameCodec.h"
#include "platform/NameMatch.h"

namespace {

constexpr DiskSpace kDefaultSpace{8, 512, 250'000, 1'000'000};

char LowerLetter(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Why a search cannot go into `node`: it must be a folder, and not a link or mount point.
int EnterCode(std::int32_t attr) {
    if (attr & faReparsePoint) return kErrorNotSameDevice;
    if (!(attr & faDirectory)) return kErrorPathNotFound;
    return kFindOk;
}

TSearchRec Record(const std::string& name, std::int32_t attr, std::int64_t size, std::int32_t time,
                  const FileUsage& usage = {}) {
    TSearchRec rec;
    rec.Name = name;
    rec.Attr = attr;
    rec.Size = size;
    rec.Time = time;
    rec.Usage = usage;
    return rec;
}

[[noreturn]] void Refuse(const std::string& path, const char* why) {
    throw std::invalid_argument("MemoryVolume: " + path + ": " + why);
}

}  // namespace

MemoryVolume::MemoryVolume() {
    AddDrive('c', kDefaultSpace);
    working_ = DrivePath{'c', {}};
}

MemoryVolume::~MemoryVolume() = default;

void MemoryVolume::AddDrive(char letter, const DiskSpace& space) {
    const char drive = LowerLetter(letter);
    drives_[drive].Space = space;
    drives_[drive].Remembered = DrivePath{drive, {}};
}

void MemoryVolume::SetSpaceQueryFails(char letter) {
    ExistingDrive(letter).SpaceQueryFails = true;
}

void MemoryVolume::SetDriveNotReady(char letter) {
    ExistingDrive(letter).NotReady = true;
}

void MemoryVolume::AddFolder(const std::string& path) {
    const auto target = Resolve(path);
    if (!target) Refuse(path, "not a drive path");
    MakeFolders(path, *target);
}

void MemoryVolume::AddEntry(const std::string& path, std::int32_t attr, std::int64_t size,
                            std::int32_t time) {
    auto target = Resolve(path);
    if (!target || target->Components.empty()) Refuse(path, "not an entry path");
    const std::string name = std::move(target->Components.back());
    target->Components.pop_back();
    Node& folder = MakeFolders(path, *target);
    if (folder.ByName.contains(name)) Refuse(path, "already there");
    Node& entry = NewChild(folder, name);
    entry.Attr = attr;
    entry.Size = size;
    entry.Time = time;
}

void MemoryVolume::Remove(const std::string& path) {
    auto parent = Resolve(path);
    if (!parent || parent->Components.empty()) Refuse(path, "not an entry path");
    Node& entry = Existing(path);
    parent->Components.pop_back();
    Node& folder = Existing(FormatDrivePath(*parent));
    folder.ByName.erase(entry.Name);
    std::erase_if(folder.Children, [&](const auto& child) { return child.get() == &entry; });
}

void MemoryVolume::SetUnreadable(const std::string& folderPath, int code) {
    Existing(folderPath).UnreadableCode = code;
}

void MemoryVolume::SetUsage(const std::string& path, const FileUsage& usage) {
    Existing(path).Usage = usage;
}

void MemoryVolume::FailLookups(const std::string& filePath) {
    Existing(filePath).FailsLookups = true;
}

bool MemoryVolume::Exists(const std::string& path) {
    return Lookup(path) != nullptr;
}

std::optional<std::int64_t> MemoryVolume::FileSize(const std::string& path) {
    const Node* found = Lookup(path);
    if (found == nullptr) return std::nullopt;
    return found->Size;
}

int MemoryVolume::FindFirst(const std::string& spec, std::int32_t attr, TSearchRec& rec,
                            SearchDetail /*every detail is at hand*/) {
    searchLog_.push_back(spec);
    rec.Handle = kNoSearch;
    const SplitSpecification split = SplitSpec(spec);
    auto folderPath = Resolve(std::string(split.Folder));
    if (!folderPath) return kErrorPathNotFound;
    const Reached folder = FindFolder(*folderPath);
    if (folder.Code != kFindOk) return folder.Code;
    if (folder.Found->UnreadableCode != kFindOk) return folder.Found->UnreadableCode;

    std::vector<TSearchRec> found =
        Matches(*folder.Found, folderPath->Components.empty(), std::string(split.Pattern), attr);
    if (found.empty()) return kErrorFileNotFound;
    std::reverse(found.begin(), found.end());
    const FindHandle handle = ++lastHandle_;
    rec = std::move(found.back());
    rec.Handle = handle;
    found.pop_back();
    open_.emplace(handle, std::move(found));
    return kFindOk;
}

int MemoryVolume::FindNext(TSearchRec& rec) {
    const auto search = open_.find(rec.Handle);
    if (search == open_.end() || search->second.empty()) return kErrorNoMoreFiles;
    const FindHandle handle = rec.Handle;
    rec = std::move(search->second.back());
    rec.Handle = handle;
    search->second.pop_back();
    return kFindOk;
}

void MemoryVolume::FindClose(TSearchRec& rec) {
    open_.erase(rec.Handle);
    rec.Handle = kNoSearch;
}

std::string MemoryVolume::CurrentDirectory() {
    return FormatDrivePath(working_);
}

int MemoryVolume::SetCurrentDirectory(const std::string& path) {
    auto target = Resolve(path);
    if (!target) return kErrorPathNotFound;
    const Reached folder = FindFolder(*target);
    if (folder.Code != kFindOk) return folder.Code;
    working_ = *target;
    FindDrive(target->Drive)->Remembered = *target;
    return kFindOk;
}

std::string MemoryVolume::DriveDirectory(char letter) {
    const Drive* drive = FindDrive(letter);
    return FormatDrivePath(drive != nullptr ? drive->Remembered
                                            : DrivePath{LowerLetter(letter), {}});
}

std::optional<char> MemoryVolume::DriveRootedAt(const std::string& folder) {
    const std::optional<DrivePath> path = Resolve(folder);
    if (!path) return std::nullopt;
    const std::vector<DriveInfo> drives = Drives();
    std::string shown;
    for (const DriveInfo& drive : drives) {
        if (drive.Letter == path->Drive) shown = drive.Root;
    }
    for (const std::string& name : path->Components) {
        if (!shown.ends_with('/')) shown += '/';
        shown += name;
    }
    for (const DriveInfo& drive : drives) {
        if (drive.Letter != path->Drive && drive.Root == shown) return drive.Letter;
    }
    return std::nullopt;
}

std::vector<DriveInfo> MemoryVolume::Drives() {
    std::vector<DriveInfo> drives;
    for (const auto& [letter, drive] : drives_) {
        drives.push_back(
            {letter, letter == 'c' ? std::string("/") : std::string("/mnt/") + letter});
    }
    return drives;
}

bool MemoryVolume::GetDiskFreeSpace(const std::string& root, DiskSpace& space) {
    space = DiskSpace{};
    const auto target = Resolve(root);
    const Drive* drive = target ? FindDrive(target->Drive) : nullptr;
    if (drive == nullptr || drive->NotReady || drive->SpaceQueryFails) return false;
    space = drive->Space;
    return true;
}

void MemoryVolume::MapToHost(char letter, std::string folder) {
    hostFolders_[LowerLetter(letter)] = std::move(folder);
}

std::string MemoryVolume::HostPath(const std::string& path) {
    if (!IsAbsoluteDrivePath(path)) return path;
    const std::optional<DrivePath> target = Resolve(path);
    if (!target || FindDrive(target->Drive) == nullptr) return {};
    const auto mapped = hostFolders_.find(target->Drive);
    if (mapped == hostFolders_.end()) return path;
    std::string hostPath = mapped->second;
    for (const std::string& name : target->Components) {
        hostPath += '/';
        hostPath += EncodeName(name);
    }
    return hostPath;
}

std::string MemoryVolume::DrivePathOf(const std::string& hostPath) {
    if (IsAbsoluteDrivePath(hostPath)) return hostPath;
    for (const auto& [letter, folder] : hostFolders_) {
        if (!hostPath.starts_with(folder)) continue;
        std::string_view rest = std::string_view(hostPath).substr(folder.size());
        if (!rest.empty() && rest[0] != '/') continue;
        DrivePath path{letter, {}};
        while (!rest.empty()) {
            rest.remove_prefix(1);
            const std::string_view name = rest.substr(0, rest.find('/'));
            if (!name.empty()) path.Components.push_back(DecodeName(name));
            rest.remove_prefix(name.size());
        }
        return FormatDrivePath(path);
    }
    return {};
}

std::optional<DrivePath> MemoryVolume::Resolve(const std::string& path) {
    return ResolveDrivePath(path, working_, [this](char letter) {
        const Drive* drive = FindDrive(letter);
        return drive != nullptr ? drive->Remembered : DrivePath{letter, {}};
    });
}

MemoryVolume::Drive* MemoryVolume::FindDrive(char letter) {
    const auto drive = drives_.find(LowerLetter(letter));
    return drive != drives_.end() ? &drive->second : nullptr;
}

MemoryVolume::Reached MemoryVolume::Find(DrivePath& path) {
    Drive* drive = FindDrive(path.Drive);
    if (drive == nullptr) return {nullptr, kErrorPathNotFound};
    if (drive->NotReady) return {nullptr, kErrorNotReady};
    Node* node = &drive->Root;
    for (std::string& name : path.Components) {
        if (const int code = EnterCode(node->Attr)) return {nullptr, code};
        node = Child(*node, name);
        if (node == nullptr) return {nullptr, kErrorPathNotFound};
        name = node->Name;
    }
    return {node, kFindOk};
}

MemoryVolume::Node& MemoryVolume::MakeFolders(const std::string& path, const DrivePath& folder) {
    Node* node = &ExistingDrive(folder.Drive).Root;
    for (const std::string& name : folder.Components) {
        const auto known = node->ByName.find(name);
        if (known != node->ByName.end()) {
            node = known->second;
            if (!(node->Attr & faDirectory)) Refuse(path, "a file stands in the way");
            continue;
        }
        node = &NewChild(*node, name);
    }
    return *node;
}

MemoryVolume::Node& MemoryVolume::NewChild(Node& folder, const std::string& name) {
    auto child = std::make_unique<Node>();
    child->Name = name;
    folder.ByName.emplace(name, child.get());
    return *folder.Children.emplace_back(std::move(child));
}

MemoryVolume::Node* MemoryVolume::Child(const Node& folder, std::string_view name) {
    const auto exact = folder.ByName.find(std::string(name));
    if (exact != folder.ByName.end()) return exact->second;
    for (const auto& child : folder.Children) {
        if (EqualIgnoringCase(child->Name, name)) return child.get();
    }
    return nullptr;
}

MemoryVolume::Reached MemoryVolume::FindFolder(DrivePath& path) {
    const Reached reached = Find(path);
    if (reached.Code != kFindOk) return reached;
    if (const int code = EnterCode(reached.Found->Attr)) return {nullptr, code};
    return reached;
}

MemoryVolume::Drive& MemoryVolume::ExistingDrive(char letter) {
    Drive* drive = FindDrive(letter);
    if (drive == nullptr) Refuse(std::string{letter, ':'}, "no such drive");
    return *drive;
}

MemoryVolume::Node* MemoryVolume::Lookup(const std::string& path) {
    auto target = Resolve(path);
    return target ? Find(*target).Found : nullptr;
}

MemoryVolume::Node& MemoryVolume::Existing(const std::string& path) {
    Node* found = Lookup(path);
    if (found == nullptr) Refuse(path, "no such entry");
    return *found;
}

std::vector<TSearchRec> MemoryVolume::Matches(const Node& folder, bool isRoot,
                                              const std::string& pattern, std::int32_t mask) const {
    std::vector<TSearchRec> found;
    if (!HasWildcard(pattern)) {
        // A single look-up, exact name first, as the host does it without listing the folder.
        const Node* entry = Child(folder, pattern);
        if (entry != nullptr && !entry->FailsLookups && PassesMask(entry->Attr, mask)) {
            found.push_back(
                Record(entry->Name, entry->Attr, entry->Size, entry->Time, entry->Usage));
        }
        return found;
    }
    if (!isRoot) {
        for (const char* dots : {".", ".."}) {
            if (MatchesPattern(pattern, dots) && PassesMask(faDirectory, mask)) {
                found.push_back(Record(dots, faDirectory, 0, folder.Time));
            }
        }
    }
    for (const auto& child : folder.Children) {
        if (MatchesPattern(pattern, child->Name) && PassesMask(child->Attr, mask)) {
            found.push_back(
                Record(child->Name, child->Attr, child->Size, child->Time, child->Usage));
        }
    }
    return found;
}
