#include "ResultsFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "LinkWalk.h"
#include "WriteFailure.h"
#include "platform/FileWriter.h"

namespace {

// The folders of the system and of installed programs, each with everything below it.
constexpr std::array<std::string_view, 8> kSystemFolders{"/usr", "/opt",   "/bin", "/sbin",
                                                         "/lib", "/lib64", "/etc", "/boot"};

bool IsAtOrBelow(std::string_view path, std::string_view folder) {
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

bool IsSystemFolder(std::string_view folder) {
    if (folder.empty() || folder == "/") return true;
    for (const std::string_view system : kSystemFolders) {
        if (IsAtOrBelow(folder, system)) return true;
    }
    return false;
}

// "/" becomes "", so that a name joined with "/" stays a clean path.
std::string WithoutTrailingSlashes(std::string_view path) {
    while (path.ends_with('/')) path.remove_suffix(1);
    return std::string(path);
}

constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

FolderAccess AccessOf(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return {};
    return {st.st_uid == ::geteuid(), ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0,
            (st.st_mode & kWritableByOthers) != 0};
}

// $HOME, else the home folder of the effective user's account.
std::string UserHome() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    const struct passwd* account = ::getpwuid(::geteuid());
    return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "/";
}

}  // namespace

bool IsUsersOwnFolder(std::string_view folder, FolderAccess access) {
    return access.OwnedByUser && access.WritableByUser && !access.WritableByOthers &&
           !IsSystemFolder(folder);
}

std::string OwnFolderFault(int folder) {
    struct stat st {};
    if (::fstat(folder, &st) != 0) return WriteFailureReason(errno);
    if (st.st_uid != ::geteuid()) return "The folder belongs to another user";
    if ((st.st_mode & kWritableByOthers) != 0) return "Other users may write in the folder";
    return {};
}

std::string UserStateFolder(const char* xdgStateHome, std::string_view home) {
    // A relative $XDG_STATE_HOME is invalid and is ignored, as the base directory rules ask.
    const std::string base = xdgStateHome != nullptr && xdgStateHome[0] == '/'
                                 ? WithoutTrailingSlashes(xdgStateHome)
                                 : WithoutTrailingSlashes(home) + "/.local/state";
    return base + "/brackenfell";
}

std::string MakePrivateFolder(const std::string& folder) {
    try {
        return OwnFolderFault(LinkWalk(folder).MakeFolder(folder, 0700).Get());
    } catch (const WriteError& error) {
        return error.Reason();
    }
}

std::string HostResultsFolder(const std::string& programFolder) {
    if (IsUsersOwnFolder(programFolder, AccessOf(programFolder))) return programFolder;
    std::string state = UserStateFolder(std::getenv("XDG_STATE_HOME"), UserHome());
    // When it cannot be made or is refused, writing the log there fails with a message naming
    // the path and the reason.
    MakePrivateFolder(state);
    return state;
}
