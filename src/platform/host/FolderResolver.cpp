#include "FolderResolver.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "HostFacts.h"
#include "platform/FindError.h"
#include "platform/NameCodec.h"

namespace {

int Openat2(int at, const char* path, int flags) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_DIRECTORY | O_CLOEXEC);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV | RESOLVE_BENEATH;
    const long fd = ::syscall(SYS_openat2, at, path, &how, sizeof how);
    return fd >= 0 ? static_cast<int>(fd) : -errno;
}

// The host names from `first` on joined by "/", "." for none; nothing when one of them cannot
// be a host name.
std::optional<std::string> RelativeHostPath(const std::vector<std::string>& names,
                                            std::size_t first) {
    std::string relative = first == names.size() ? "." : "";
    for (std::size_t i = first; i < names.size(); ++i) {
        const std::string hostName = EncodeName(names[i]);
        if (!IsHostName(hostName)) return std::nullopt;
        if (!relative.empty()) relative += '/';
        relative += hostName;
    }
    return relative;
}

}  // namespace

FolderResolver::FolderResolver(DirectoryReader& reader, bool useOpenat2)
    : reader_(reader), useOpenat2_(useOpenat2) {}

bool FolderResolver::Openat2Available() {
    // Opening "/" again through it cannot fail by itself: any error means the call is missing
    // or filtered out (older container filters answer EPERM for calls they do not know).
    const UniqueFd root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    const UniqueFd again(root.Valid() ? Openat2(root.Get(), ".", O_PATH) : -1);
    return again.Valid();
}

int FolderResolver::OpenChild(const DriveRoot& root, int at, const char* hostName,
                              int flags) const {
    if (useOpenat2_) return Openat2(at, hostName, flags);

    const int fd = ::openat(at, hostName, flags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        const bool link = (error == ENOTDIR || error == ELOOP) &&
                          ::fstatat(at, hostName, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISLNK(st.st_mode);
        return link ? -ELOOP : -error;
    }
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &st) != 0 || VolumeOf(st) != root.Volume) {
        ::close(fd);
        return -EXDEV;
    }
    return fd;
}

int FolderResolver::OpenExactly(const DriveRoot& root, int at,
                                const std::vector<std::string>& names, std::size_t first,
                                int flags) const {
    if (useOpenat2_) {
        const std::optional<std::string> relative = RelativeHostPath(names, first);
        return relative ? Openat2(at, relative->c_str(), flags) : -ENOENT;
    }
    UniqueFd current;
    for (std::size_t i = first; i < names.size(); ++i) {
        const std::string hostName = EncodeName(names[i]);
        if (!IsHostName(hostName)) return -ENOENT;
        const int fd =
            OpenChild(root, current.Valid() ? current.Get() : at, hostName.c_str(), O_PATH);
        if (fd < 0) return fd;
        current.Reset(fd);
    }
    return OpenChild(root, current.Valid() ? current.Get() : at, ".", flags);
}

int FolderResolver::Open(const DriveRoot& root, std::vector<std::string>& names, int flags,
                         UniqueFd& folder) {
    if (!useOpenat2_) return OpenByEachName(root, names, flags, folder);

    const std::optional<std::string> relative = RelativeHostPath(names, 0);
    if (!relative) return kErrorPathNotFound;
    const int fd = Openat2(root.Fd.Get(), relative->c_str(), flags);
    if (fd == -ENOENT) return OpenByEachName(root, names, flags, folder);
    if (fd < 0) return FindErrorOf(-fd);
    folder.Reset(fd);
    return kFindOk;
}

int FolderResolver::Open(const DriveRoot& root, const HeldFolder& start,
                         std::vector<std::string>& names, int flags, UniqueFd& folder) {
    const std::vector<std::string>& above = start.OnDisk->Components;
    const int fd = OpenExactly(root, start.Fd.Get(), names, above.size(), flags);
    if (fd < 0) return Open(root, names, flags, folder);
    folder.Reset(fd);
    std::copy(above.begin(), above.end(), names.begin());
    return kFindOk;
}

int FolderResolver::OpenByEachName(const DriveRoot& root, std::vector<std::string>& names,
                                   int flags, UniqueFd& folder) {
    std::vector<std::string> actualNames;
    UniqueFd current;
    const auto at = [&] { return current.Valid() ? current.Get() : root.Fd.Get(); };
    for (const std::string& name : names) {
        std::string hostName = EncodeName(name);
        if (!IsHostName(hostName)) return kErrorPathNotFound;
        int fd = OpenChild(root, at(), hostName.c_str(), O_PATH);
        bool exact = true;
        if (fd == -ENOENT) {
            const int readable = OpenChild(root, at(), ".", O_RDONLY);
            if (readable < 0) return FindErrorOf(-readable);
            const UniqueFd listing(readable);
            const std::optional<std::string> found = reader_.FindIgnoringCase(readable, name);
            if (!found) return kErrorPathNotFound;
            hostName = *found;
            exact = false;
            fd = OpenChild(root, at(), hostName.c_str(), O_PATH);
        }
        if (fd < 0) return FindErrorOf(-fd);
        current.Reset(fd);
        actualNames.push_back(exact ? name : DecodeName(hostName));
    }
    const int fd = OpenChild(root, at(), ".", flags);
    if (fd < 0) return FindErrorOf(-fd);
    folder.Reset(fd);
    names = std::move(actualNames);
    return kFindOk;
}
