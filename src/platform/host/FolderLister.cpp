#include "FolderLister.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <tuple>

#include "HostFacts.h"
#include "platform/NameCodec.h"
#include "platform/NameMatch.h"

namespace {

enum class Kind { Folder, File, Link, Special };

Kind KindOfMode(unsigned mode) {
    if (S_ISDIR(mode)) return Kind::Folder;
    if (S_ISREG(mode)) return Kind::File;
    if (S_ISLNK(mode)) return Kind::Link;
    return Kind::Special;
}

Kind KindOfType(unsigned char type) {
    switch (type) {
        case DT_DIR:
            return Kind::Folder;
        case DT_REG:
            return Kind::File;
        case DT_LNK:
            return Kind::Link;
        default:
            return Kind::Special;
    }
}

std::int32_t Attributes(Kind kind, std::string_view name, bool mountPoint) {
    std::int32_t attr = 0;
    switch (kind) {
        case Kind::Folder:
            attr = mountPoint ? faDirectory | faReparsePoint : faDirectory;
            break;
        case Kind::File:
            attr = faArchive;
            break;
        case Kind::Link:
            attr = faArchive | faReparsePoint;
            break;
        case Kind::Special:
            attr = faSysFile;
            break;
    }
    if (name.starts_with('.') && name != "." && name != "..") attr |= faHidden;
    return attr;
}

constexpr int kNoFollow = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
constexpr unsigned kFullMask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_MNT_ID;

std::string ChildPath(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!path.ends_with('/')) path += '/';
    path += name;
    return path;
}

}  // namespace

FolderLister::FolderLister(DirectoryReader& reader, const MountTable& mounts)
    : reader_(reader), mounts_(mounts) {}

bool FolderLister::StatEntry(const SearchedFolder& folder, const char* hostName, int flags,
                             TSearchRec& rec) {
    struct statx st;  // filled by the kernel; 256 bytes not worth clearing per entry
    if (::statx(folder.Fd, hostName, flags, kFullMask, &st) != 0) return false;
    const Kind kind = KindOfMode(st.stx_mode);
    rec.Attr = Attributes(kind, rec.Name, kind == Kind::Folder && VolumeOf(st) != folder.Volume);
    if ((st.stx_mode & S_IWUSR) == 0) rec.Attr |= faReadOnly;
    rec.Size = static_cast<std::int64_t>(st.stx_size);
    rec.Time = times_.Pack(st.stx_mtime.tv_sec);
    return true;
}

bool FolderLister::KindOfEntry(const SearchedFolder& folder, std::string_view hostName,
                               unsigned char type, bool mountsBelow, TSearchRec& rec) const {
    Kind kind = KindOfType(type);
    if (type == DT_UNKNOWN) {
        struct stat st {};
        if (::fstatat(folder.Fd, hostName.data(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        kind = KindOfMode(st.st_mode);
    }
    const bool mountPoint = kind == Kind::Folder && mountsBelow &&
                            mounts_.IsMountPoint(ChildPath(folder.HostPath, hostName));
    rec.Attr = Attributes(kind, rec.Name, mountPoint);
    return true;
}

void FolderLister::AddDots(const SearchedFolder& folder, std::string_view pattern,
                           std::int32_t mask, SearchDetail detail, Listing& listing) {
    if (folder.DriveRoot) return;
    for (const char* dots : {".", ".."}) {
        if (!MatchesPattern(pattern, dots)) continue;
        ListedEntry entry;
        entry.Rec.Name = dots;
        entry.Rec.Attr = faDirectory;
        const bool self = entry.Rec.Name == ".";
        if (const TSearchRec* known = self ? folder.Self : folder.Parent;
            detail == SearchDetail::Full && known != nullptr) {
            entry.Rec.Attr |= known->Attr & faReadOnly;
            entry.Rec.Size = known->Size;
            entry.Rec.Time = known->Time;
        } else if (detail == SearchDetail::Full &&
                   !StatEntry(folder, self ? "" : "..", self ? AT_EMPTY_PATH : kNoFollow,
                              entry.Rec)) {
            continue;
        }
        if (PassesMask(entry.Rec.Attr, mask)) listing.Add(std::move(entry));
    }
}

int FolderLister::List(const SearchedFolder& folder, std::string_view pattern, std::int32_t mask,
                       SearchDetail detail, Listing& listing) {
    listing.Clear();
    const bool full = detail == SearchDetail::Full;
    const bool mountsBelow = !full && mounts_.HasMountBelow(folder.HostPath);

    AddDots(folder, pattern, mask, detail, listing);
    const std::size_t firstNamed = listing.Size();
    const int error =
        reader_.ForEach(folder.Fd, [&](std::string_view hostName, unsigned char type) {
            ListedEntry& entry = listing.Emplace();
            entry.Rec.Name = DecodeName(hostName);
            const bool kept =
                MatchesPattern(pattern, entry.Rec.Name) &&
                (full ? StatEntry(folder, hostName.data(), kNoFollow, entry.Rec)
                      : KindOfEntry(folder, hostName, type, mountsBelow, entry.Rec)) &&
                PassesMask(entry.Rec.Attr, mask);
            if (!kept) {
                listing.DropLast();
                return;
            }
            entry.Key = ListingKey(entry.Rec.Name);
        });
    const std::vector<ListedEntry>& entries = listing.Entries;
    std::sort(listing.Order.begin() + static_cast<std::ptrdiff_t>(firstNamed), listing.Order.end(),
              [&](std::uint32_t a, std::uint32_t b) {
                  return std::tie(entries[a].Key, entries[a].Rec.Name) <
                         std::tie(entries[b].Key, entries[b].Rec.Name);
              });
    return error;
}

void FolderLister::Lookup(const SearchedFolder& folder, std::string_view name, std::int32_t mask,
                          SearchDetail detail, Listing& listing) {
    listing.Clear();
    if (name == "." || name == "..") {
        AddDots(folder, name, mask, detail, listing);
        return;
    }
    const std::string hostName = EncodeName(name);
    if (!IsHostName(hostName)) return;
    ListedEntry entry;
    entry.Rec.Name = DecodeName(hostName);
    if (!StatEntry(folder, hostName.c_str(), kNoFollow, entry.Rec)) {
        if (errno != ENOENT) return;
        std::optional<std::string> found = reader_.FindIgnoringCase(folder.Fd, name);
        if (!found) return;
        entry.Rec.Name = DecodeName(*found);
        if (!StatEntry(folder, found->c_str(), kNoFollow, entry.Rec)) return;
    }
    if (detail == SearchDetail::Kind) {
        entry.Rec.Attr &= ~faReadOnly;
        entry.Rec.Size = 0;
        entry.Rec.Time = 0;
    }
    if (PassesMask(entry.Rec.Attr, mask)) listing.Add(std::move(entry));
}

bool FolderLister::TakesEverything(std::string_view pattern, std::int32_t mask) {
    return (pattern == "*" || pattern == "*.*") && PassesMask(faAnyFile, mask);
}

void FolderLister::Select(const Listing& complete, std::string_view pattern, std::int32_t mask,
                          Listing& listing) {
    listing.Clear();
    for (std::size_t position = 0; position < complete.Size(); ++position) {
        const ListedEntry& entry = complete[position];
        if (MatchesPattern(pattern, entry.Rec.Name) && PassesMask(entry.Rec.Attr, mask)) {
            listing.Add(entry);
        }
    }
}
