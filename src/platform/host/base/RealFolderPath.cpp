#include "RealFolderPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "UniqueFd.h"

namespace {

bool SameFolder(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder `hostPath` names, opened by path only; invalid with errno set.
UniqueFd OpenByNames(const std::string& hostPath) {
    constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    UniqueFd folder(::open(hostPath.starts_with('/') ? "/" : ".", kFlags));
    for (std::size_t at = 0; folder.Valid() && at < hostPath.size();) {
        const std::size_t end = std::min(hostPath.find('/', at), hostPath.size());
        const std::string name = hostPath.substr(at, end - at);
        at = end + 1;
        if (name.empty() || name == ".") continue;
        const int next = ::openat(folder.Get(), name.c_str(), kFlags);
        const int error = errno;
        folder.Reset(next);
        errno = error;
    }
    return folder;
}

// The name in the open folder `parent` of its sub-folder `child`; nothing, with errno set, when
// the parent cannot be read or holds no such entry (the child was removed).
std::optional<std::string> NameIn(int parent, const struct stat& child) {
    const int listed = ::openat(parent, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (dir == nullptr) {
        if (listed >= 0) ::close(listed);
        return std::nullopt;
    }
    struct stat parentStat {};
    const bool sameVolume = ::fstat(parent, &parentStat) == 0 && parentStat.st_dev == child.st_dev;
    std::optional<std::string> name;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) continue;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        // On one volume the entry's own number tells; a mount point's is the hidden folder's.
        if (sameVolume && entry->d_ino != child.st_ino) continue;
        struct stat st {};
        if (::fstatat(parent, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFolder(st, child)) {
            name = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    if (!name) errno = ENOENT;
    return name;
}

}  // namespace

std::optional<std::string> RealFolderPath(const std::string& hostPath) {
    UniqueFd folder = OpenByNames(hostPath);
    if (!folder.Valid()) return std::nullopt;
    std::vector<std::string> names;  // from the folder upwards
    for (;;) {
        struct stat here {
        }, above{};
        UniqueFd parent(::openat(folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!parent.Valid() || ::fstat(folder.Get(), &here) != 0 ||
            ::fstat(parent.Get(), &above) != 0) {
            return std::nullopt;
        }
        if (SameFolder(here, above)) break;  // the root, its own parent
        const std::optional<std::string> name = NameIn(parent.Get(), here);
        if (!name) return std::nullopt;
        names.push_back(*name);
        folder = std::move(parent);
    }
    if (names.empty()) return "/";
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) path += "/" + *name;
    return path;
}
