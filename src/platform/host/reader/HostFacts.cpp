#include "HostFacts.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <algorithm>
#include <cerrno>

#include "platform/FindError.h"

int FindErrorOf(int error) {
    switch (error) {
        case 0:
            return kFindOk;
        case ENOENT:
        case ENOTDIR:
            return kErrorPathNotFound;
        case EACCES:
        case EPERM:
            return kErrorAccessDenied;
        case ENAMETOOLONG:
            return kErrorNameTooLong;
        case EXDEV:
        case ELOOP:
            return kErrorNotSameDevice;
        default:
            return kErrorIoDevice;
    }
}

std::uint64_t VolumeOf(const struct statx& st) {
    if ((st.stx_mask & STATX_MNT_ID) != 0) return st.stx_mnt_id;
    // Device numbers get the top bit so that they never equal a mount id.
    return (std::uint64_t{1} << 63) | (std::uint64_t{st.stx_dev_major} << 32) | st.stx_dev_minor;
}

bool IsHostName(const std::string& hostName) {
    return !hostName.empty() && std::none_of(hostName.begin(), hostName.end(),
                                             [](char c) { return c == '/' || c == '\0'; });
}

bool FolderLinksCountSubFolders(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (fs.f_type) {
        case EXT4_SUPER_MAGIC:  // ext2 and ext3 as well
        case XFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
            return true;
        default:
            return false;
    }
}
