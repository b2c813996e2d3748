#include "ChildFolder.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "HostFacts.h"
#include "platform/host/base/UniqueFd.h"

namespace {

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

int Openat2(int at, const char* path) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(kOpenFlags);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV | RESOLVE_BENEATH;
    const long fd = ::syscall(SYS_openat2, at, path, &how, sizeof how);
    return fd >= 0 ? static_cast<int>(fd) : -errno;
}

}  // namespace

int OpenChildFolder(int at, const char* hostName, std::uint64_t volume, bool useOpenat2) {
    if (useOpenat2) return Openat2(at, hostName);

    const int fd = ::openat(at, hostName, kOpenFlags | O_NOFOLLOW);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        const bool link = (error == ENOTDIR || error == ELOOP) &&
                          ::fstatat(at, hostName, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISLNK(st.st_mode);
        return link ? -ELOOP : -error;
    }
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &st) != 0 || VolumeOf(st) != volume) {
        ::close(fd);
        return -EXDEV;
    }
    return fd;
}

bool Openat2Works() {
    // Opening "." again through it cannot fail by itself: any error means the call is missing
    // or filtered out (older container filters answer EPERM for calls they do not know).
    const UniqueFd root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    const UniqueFd again(root.Valid() ? Openat2(root.Get(), ".") : -1);
    return again.Valid();
}

std::uint64_t ChildHash(std::uint64_t parent, std::string_view hostName) {
    // FNV-1a over the name, started from the parent's hash, then mixed (splitmix64's finish).
    std::uint64_t hash = parent ^ 0xcbf29ce484222325u;
    for (const char c : hostName) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    hash ^= hash >> 30;
    hash *= 0xbf58476d1ce4e5b9u;
    hash ^= hash >> 27;
    hash *= 0x94d049bb133111ebu;
    return hash ^ (hash >> 31);
}
