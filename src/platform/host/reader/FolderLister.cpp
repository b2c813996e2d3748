#include "FolderLister.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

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

constexpr int kNoFollow = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;
constexpr unsigned kFullMask = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_MNT_ID |
                               STATX_BLOCKS | STATX_INO | STATX_NLINK;

std::string ChildPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.ends_with('/')) path += '/';
    path += name;
    return path;
}

}  // namespace

FolderLister::FolderLister(const MountTable& mounts) : mounts_(mounts) {}

bool FolderLister::Stat(const SearchedFolder& folder, const char* hostName, TSearchRec& rec) {
    struct statx st;  // filled by the kernel; 256 bytes not worth clearing per entry
    if (::statx(folder.Fd, hostName, kNoFollow, kFullMask, &st) != 0) return false;
    const Kind kind = KindOfMode(st.stx_mode);
    rec.Attr = Attributes(kind, rec.Name, kind == Kind::Folder && VolumeOf(st) != folder.Volume);
    if ((st.stx_mode & S_IWUSR) == 0) rec.Attr |= faReadOnly;
    rec.Size = static_cast<std::int64_t>(st.stx_size);
    rec.Time = times_.Pack(st.stx_mtime.tv_sec);
    rec.Usage = {st.stx_blocks * 512, 0, 0, st.stx_nlink};
    if (st.stx_nlink != 1) {
        rec.Usage.Inode = st.stx_ino;
        rec.Usage.Device = (st.stx_dev_major << 20) | st.stx_dev_minor;
    }
    return true;
}

void FolderLister::FolderRecord(const FolderState& state, TSearchRec& rec) {
    rec.Attr = faDirectory | ((state.Mode & S_IWUSR) == 0 ? faReadOnly : 0);
    rec.Size = static_cast<std::int64_t>(state.Size);
    rec.Time = times_.Pack(state.Modified.tv_sec);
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

int FolderLister::MakeRoom(const SearchedFolder& folder, ListedEntries& entries, bool& counted) {
    // A wide folder's entries are counted first, so that its records are held once, in room
    // of their number, never beside a copy made as the room grows.
    if (!folder.Fresh && ::lseek(folder.Fd, 0, SEEK_SET) != 0) return errno;
    if (folder.Bytes <= std::uint64_t{kWideFolderBytes}) return 0;
    std::size_t count = 0;
    std::size_t nameBytes = 0;
    const int error = reader_.ForEach(folder.Fd, [&](std::string_view hostName, unsigned char) {
        ++count;
        nameBytes += hostName.size();
    });
    counted = error == 0;
    if (counted) Reserve(count, nameBytes, entries);
    return ::lseek(folder.Fd, 0, SEEK_SET) != 0 ? errno : 0;
}

void FolderLister::Reserve(std::size_t count, std::size_t nameBytes, ListedEntries& entries) {
    entries.Reserve(count, nameBytes);
    keys_.reserve(nameBytes);
    keyEnds_.reserve(count);
    order_.reserve(count);
}

template <class ForEach>
int FolderLister::ReadEach(const SearchedFolder& folder, std::string_view pattern,
                           std::int32_t mask, SearchDetail detail, bool counted,
                           ListedEntries& entries, ForEach&& forEach) {
    // Room reserved for the read stays: only its contents go.
    keys_.clear();
    keyEnds_.clear();
    read_.Clear(false);
    ListedEntries& into = counted ? entries : read_;
    const bool full = detail == SearchDetail::Full;
    const bool mountsBelow = !full && folder.MountsBelow;
    bool fits = true;
    rec_.Size = 0;  // what a read by kind leaves as it is
    rec_.Time = 0;
    rec_.Usage = {};
    const int error = forEach([&](std::string_view hostName, unsigned char type) {
        TSearchRec& rec = rec_;
        rec.Name = DecodeName(hostName);
        const bool kept = fits && MatchesPattern(pattern, rec.Name) &&
                          (full ? Stat(folder, hostName.data(), rec)
                                : KindOfEntry(folder, hostName, type, mountsBelow, rec)) &&
                          PassesMask(rec.Attr, mask);
        if (!kept) return;
        fits = into.Add(rec);
        if (!fits) return;
        keys_ += ListingKey(rec.Name);
        keyEnds_.push_back(static_cast<std::uint32_t>(keys_.size()));
    });
    if (fits) Sort(into);
    if (!counted) entries = read_;
    if (read_.HeapBytes() > kKeptRoomBytes) read_.Clear(true);
    if (keys_.capacity() > kKeptRoomBytes) {
        // Swapped, not assigned: a string assigned an empty one keeps its room.
        std::string().swap(keys_);
        std::vector<std::uint32_t>().swap(keyEnds_);
        std::vector<std::uint32_t>().swap(order_);
    }
    if (!fits) return EOVERFLOW;
    return error;
}

int FolderLister::Read(const SearchedFolder& folder, std::string_view pattern, std::int32_t mask,
                       SearchDetail detail, ListedEntries& entries) {
    bool counted = false;
    if (const int error = MakeRoom(folder, entries, counted); error != 0) return error;
    return ReadEach(folder, pattern, mask, detail, counted, entries,
                    [&](auto&& visit) { return reader_.ForEach(folder.Fd, visit); });
}

int FolderLister::ReadNamed(const SearchedFolder& folder, const CountedNames::Names& names,
                            std::string_view pattern, std::int32_t mask, SearchDetail detail,
                            ListedEntries& entries) {
    // A wide folder's room is made first, as Read makes it, here from the names.
    const bool counted = folder.Bytes > std::uint64_t{kWideFolderBytes};
    if (counted) {
        std::size_t count = 0;
        names.ForEach([&](std::string_view) { ++count; });
        Reserve(count, names.Text.size() - count, entries);
    }
    return ReadEach(folder, pattern, mask, detail, counted, entries, [&](auto&& visit) {
        names.ForEach([&](std::string_view hostName) { visit(hostName, DT_UNKNOWN); });
        return 0;
    });
}

void FolderLister::Sort(ListedEntries& entries) {
    const auto key = [&](std::uint32_t at) {
        const std::uint32_t begin = at == 0 ? 0 : keyEnds_[at - 1];
        return std::string_view(keys_).substr(begin, keyEnds_[at] - begin);
    };
    order_.resize(entries.Count());
    for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int byKey = key(a).compare(key(b));
        return byKey != 0 ? byKey < 0 : entries.Name(a) < entries.Name(b);
    });
    entries.Reorder(order_);
}

void FolderLister::MakeKind(TSearchRec& rec) {
    rec.Attr &= ~faReadOnly;
    rec.Size = 0;
    rec.Time = 0;
    rec.Usage = {};
}

bool FolderLister::TakesEverything(std::string_view pattern, std::int32_t mask,
                                   std::int32_t attrs) {
    return (pattern == "*" || pattern == "*.*") && PassesMask(attrs, mask);
}
