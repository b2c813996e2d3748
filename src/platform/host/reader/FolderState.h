// What one statx of a folder tells the folder cache: which folder it is (mount and inode),
// whether it still has a name, its time stamps, and the fields of its own search record.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <sys/stat.h>

#include <cstdint>
#include <functional>

struct FolderId {
    std::uint64_t Volume = 0;  // the mount, as VolumeOf gives it
    std::uint64_t Inode = 0;
    bool operator==(const FolderId&) const = default;
};

struct FolderIdHash {
    std::size_t operator()(const FolderId& id) const {
        return std::hash<std::uint64_t>()(id.Inode ^ (id.Volume << 40));
    }
};

struct FolderState {
    FolderId Id;
    bool Removed = false;  // no link is left to it
    statx_timestamp Modified{};
    statx_timestamp Changed{};  // status change: moves with every entry added, removed, renamed
    std::uint32_t Mode = 0;
    std::uint64_t Size = 0;
};

// The fields of FolderState that statx must fill.
inline constexpr unsigned kFolderStateMask = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO |
                                             STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_MNT_ID;

FolderState FolderStateOf(const struct statx& st);
// statx of the open folder `fd`; false, with errno set, when it fails.
bool StatFolder(int fd, FolderState& state);
