// The record a directory search gives for one entry, and the attribute bits it carries.
// Names are UTF-8 text made by the name codec; sizes are the whole 64-bit length.
#pragma once

#include <cstdint>
#include <string>

enum : std::int32_t {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faVolumeID = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,
    faAnyFile = 0x3F,
    faReparsePoint = 0x400,  // a link, or the mount point of another volume
};

// Identifies an open directory search inside the file system that made it; 0 is none.
using FindHandle = std::uint64_t;
inline constexpr FindHandle kNoSearch = 0;

// What the host keeps of an entry beyond a Windows search: the space its blocks take and which
// file it is, so that a count of disk usage can take a file of several names once.
struct FileUsage {
    std::uint64_t Allocated = 0;  // bytes in the blocks it takes (st_blocks x 512)
    // Inode and Device tell which file it is; a file of one name needs no identity, and the
    // host gives 0 for both there.
    std::uint64_t Inode = 0;
    std::uint32_t Device = 0;  // the file system the inode number belongs to: major << 20 | minor
    std::uint32_t Links = 1;   // its names
    friend bool operator==(const FileUsage&, const FileUsage&) = default;
};

// The two 32-bit fields side by side, for a record without padding.
struct TSearchRec {
    std::int64_t Size = 0;  // whole length in bytes (a link's own length)
    std::int32_t Time = 0;  // packed DOS local date and time
    std::int32_t Attr = 0;
    std::string Name;  // without a path
    FindHandle Handle = kNoSearch;
    FileUsage Usage;  // filled by a full search, as Size is
};

// The mask rule of the search: an entry is skipped when it carries one of the bits hidden,
// system, volume label or directory that the mask lacks; read-only and archive never skip.
inline bool PassesMask(std::int32_t attr, std::int32_t mask) {
    return (attr & ~mask & (faHidden | faSysFile | faVolumeID | faDirectory)) == 0;
}
