#include "LinkWalk.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "WriteFailure.h"
#include "platform/FileWriter.h"

namespace {

constexpr int kMaxLinks = 40;             // as the kernel follows them in one path
constexpr long kProcSuperMagic = 0x9fa0;  // the process file system's f_type

// True when no piece of `rest` names anything but the folder it starts in.
bool NamesNoFurther(std::string_view rest) {
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view piece = rest.substr(0, slash);
        if (!piece.empty() && piece != ".") return false;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return true;
}

// A folder open for its path alone, by a piece that must not be a link.
UniqueFd OpenPiece(int folder, const std::string& piece, int follow) {
    return UniqueFd(::openat(folder, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC | follow));
}

}  // namespace

bool OnProcessFileSystem(int folder) {
    struct statfs fs {};
    return ::fstatfs(folder, &fs) == 0 && fs.f_type == kProcSuperMagic;
}

void LinkWalk::Fail(int error) const {
    throw WriteError(hostPath_, WriteFailureReason(error));
}

UniqueFd LinkWalk::Folder(int start, std::string path, bool followLast, bool inLink) {
    const bool absolute = path.starts_with('/');
    UniqueFd folder = OpenPiece(absolute ? AT_FDCWD : start, absolute ? "/" : ".", 0);
    if (!folder.Valid()) Fail(errno);
    std::size_t at = 0;
    // The path's text up to here came from links' texts, whose folders are never made.
    std::size_t linkTextEnd = inLink ? path.size() : 0;
    while (at < path.size()) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        const std::string piece = path.substr(at, slash - at);
        const bool inLinkText = at < linkTextEnd;
        at = std::min(slash + 1, path.size());
        if (piece.empty() || piece == ".") continue;
        UniqueFd next = OpenPiece(folder.Get(), piece, O_NOFOLLOW);
        if (!next.Valid() && errno == ENOENT && makeMode_ != 0 && !inLinkText) {
            if (::mkdirat(folder.Get(), piece.c_str(), makeMode_) != 0 && errno != EEXIST) {
                Fail(errno);
            }
            next = OpenPiece(folder.Get(), piece, O_NOFOLLOW);
        }
        if (!next.Valid()) {
            const int error = errno;
            struct stat st {};
            if ((error != ENOTDIR && error != ELOOP) ||
                ::fstatat(folder.Get(), piece.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISLNK(st.st_mode)) {
                if (error == ENOENT && inLink) {
                    throw WriteError(hostPath_, "The link leads to no file");
                }
                Fail(error);
            }
            const std::string_view rest = std::string_view(path).substr(at);
            if (!followLast && NamesNoFurther(rest)) {
                throw WriteError(hostPath_, "The folder is a link");
            }
            if (!OnProcessFileSystem(folder.Get())) {
                std::string text = Follow(folder.Get(), piece, st);
                if (text.starts_with('/')) folder = OpenPiece(AT_FDCWD, "/", 0);
                linkTextEnd = text.size() + 1 + (linkTextEnd > at ? linkTextEnd - at : 0);
                path = std::move(text.append("/").append(rest));
                at = 0;
                inLink = true;
                continue;
            }
            // A link of the process file system (/proc/self, /dev/fd/N) may have a text that
            // leads nowhere: only the kernel can follow it. No such folder is shared.
            next = OpenPiece(folder.Get(), piece, 0);
            if (!next.Valid()) Fail(errno);
        }
        folder = std::move(next);
    }
    return folder;
}

UniqueFd LinkWalk::MakeFolder(const std::string& path, mode_t mode) {
    makeMode_ = mode;
    UniqueFd folder = Folder(AT_FDCWD, path, false, false);
    makeMode_ = 0;
    return folder;
}

std::string LinkWalk::Follow(int folder, const std::string& name, const struct stat& link) {
    if (link.st_uid != ::geteuid()) {
        struct stat shared {};
        if (::fstat(folder, &shared) != 0) Fail(errno);
        const bool open = (shared.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
        if (open && shared.st_uid != link.st_uid) {
            throw WriteError(hostPath_, "The link is owned by another user in a shared folder");
        }
    }
    if (++links_ > kMaxLinks) Fail(ELOOP);
    std::string text(256, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), text.data(), text.size());
        if (length < 0) Fail(errno);
        if (static_cast<std::size_t>(length) < text.size()) {
            text.resize(static_cast<std::size_t>(length));
            return text;
        }
        text.resize(text.size() * 2);
    }
}
