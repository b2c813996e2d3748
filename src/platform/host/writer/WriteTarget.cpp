#include "WriteTarget.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>

#include "platform/host/base/LinkWalk.h"
#include "platform/host/base/ResultsFolder.h"

namespace {

[[noreturn]] void Fail(const std::string& hostPath, int error) {
    throw WriteError(hostPath, WriteFailureReason(error));
}

// Splits a path into its folder ("." when it has none) and its last name.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool NamesAFolder(const std::string& name) {
    return name.empty() || name == "." || name == "..";
}

bool SameFile(int folder, const char* path) {
    struct stat a {
    }, b{};
    return ::fstat(folder, &a) == 0 && ::stat(path, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// N when `place` is /proc/self/fd/N of this process, else -1.
int OwnDescriptorOf(const WritePlace& place) {
    int fd = -1;
    const char* end = place.Name.data() + place.Name.size();
    const auto [at, error] = std::from_chars(place.Name.data(), end, fd);
    if (error != std::errc() || at != end || fd < 0) return -1;
    return SameFile(place.Folder.Get(), "/proc/self/fd") ? fd : -1;
}

}  // namespace

WritePlace FindWritePlace(const std::string& hostPath, FileTarget target) {
    if (hostPath.empty()) Fail(hostPath, ENOENT);
    auto [folder, name] = SplitPath(hostPath);
    if (NamesAFolder(name)) throw WriteError(hostPath, "It is a folder");
    LinkWalk walk(hostPath);
    // The log's folder is the program's or the user's state folder, found without links; a
    // link there is not followed, and another user's folder, or one others may write in, is
    // refused.
    WritePlace place{walk.Folder(AT_FDCWD, folder, target != FileTarget::OwnName, false),
                     std::move(name)};
    if (target == FileTarget::OwnName) {
        const std::string fault = OwnFolderFault(place.Folder.Get());
        if (!fault.empty()) throw WriteError(hostPath, fault);
        return place;
    }
    for (bool followed = false;; followed = true) {
        struct stat st {};
        if (::fstatat(place.Folder.Get(), place.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && followed) {
                throw WriteError(hostPath, "The link leads to no file");
            }
            if (errno == ENOENT) return place;
            Fail(hostPath, errno);
        }
        if (!S_ISLNK(st.st_mode)) return place;
        if (target == FileTarget::ChosenOrStream && OnProcessFileSystem(place.Folder.Get())) {
            place.Descriptor = true;
            place.OwnDescriptor = OwnDescriptorOf(place);
            return place;
        }
        auto [linkFolder, linkName] = SplitPath(walk.Follow(place.Folder.Get(), place.Name, st));
        if (NamesAFolder(linkName)) throw WriteError(hostPath, "It is a folder");
        if (linkFolder != ".") {
            place.Folder = walk.Folder(place.Folder.Get(), std::move(linkFolder), true, true);
        }
        place.Name = std::move(linkName);
    }
}

StandingFile InspectWritePlace(HostFileCalls& calls, const WritePlace& place, FileTarget target,
                               const std::string& hostPath) {
    struct stat st {};
    if (place.Descriptor) {
        // What the descriptor holds; the kernel follows the link as no text can.
        if (::fstatat(place.Folder.Get(), place.Name.c_str(), &st, 0) != 0) Fail(hostPath, errno);
        if (S_ISDIR(st.st_mode)) throw WriteError(hostPath, "It is a folder");
        return {false, true, st.st_mode, st.st_uid, st.st_gid, st.st_dev, st.st_ino};
    }
    if (::fstatat(place.Folder.Get(), place.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return {};
        Fail(hostPath, errno);
    }
    if (S_ISLNK(st.st_mode)) {
        if (target == FileTarget::OwnName) return {};
        // Found as a file a moment ago; a link now, whose target was never looked at.
        throw WriteError(hostPath, "The file was changed into a link while it was written");
    }
    if (S_ISDIR(st.st_mode)) throw WriteError(hostPath, "It is a folder");
    const bool stream = S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
    if (!S_ISREG(st.st_mode) && !(stream && target == FileTarget::ChosenOrStream)) {
        throw WriteError(hostPath, "It is not a regular file");
    }
    // The read-only attribute: the owner may not write. Refused for every user, root too.
    if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) Fail(hostPath, EACCES);
    if (calls.AccessAt(place.Folder.Get(), place.Name.c_str(), W_OK, AT_EACCESS) != 0) {
        Fail(hostPath, errno);
    }
    return {S_ISREG(st.st_mode), stream, st.st_mode, st.st_uid, st.st_gid, st.st_dev, st.st_ino};
}

std::optional<FileIdentity> IdentityOf(const WritePlace& place, const StandingFile& standing,
                                       const std::string& hostPath) {
    if (standing.Stream && S_ISCHR(standing.Mode)) return std::nullopt;
    if (standing.Exists || standing.Stream)
        return FileIdentity{standing.Device, standing.Inode, {}};
    struct stat folder {};
    if (::fstat(place.Folder.Get(), &folder) != 0) Fail(hostPath, errno);
    return FileIdentity{folder.st_dev, folder.st_ino, place.Name};
}
