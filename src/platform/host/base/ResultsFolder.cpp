#include "ResultsFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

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

FolderAccess AccessOf(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return {};
    return {st.st_uid == ::geteuid(), ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0};
}

// $HOME, else the home folder of the effective user's account.
std::string UserHome() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    const struct passwd* account = ::getpwuid(::geteuid());
    return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "/";
}

// A link counts as what it leads to for the folders above, and as no folder for the last one.
bool IsFolder(const std::string& path, bool followLink) {
    struct stat st {};
    const int result = followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    return result == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolder(const std::string& path, bool followLink) {
    if (IsFolder(path, followLink)) return true;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return IsFolder(path, followLink);
}

}  // namespace

bool IsUsersOwnFolder(std::string_view folder, FolderAccess access) {
    return access.OwnedByUser && access.WritableByUser && !IsSystemFolder(folder);
}

std::string UserStateFolder(const char* xdgStateHome, std::string_view home) {
    // A relative $XDG_STATE_HOME is invalid and is ignored, as the base directory rules ask.
    const std::string base = xdgStateHome != nullptr && xdgStateHome[0] == '/'
                                 ? WithoutTrailingSlashes(xdgStateHome)
                                 : WithoutTrailingSlashes(home) + "/.local/state";
    return base + "/brackenfell";
}

bool MakePrivateFolder(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        if (!MakeFolder(folder.substr(0, slash), true)) return false;
    }
    return MakeFolder(folder, false);
}

std::string HostResultsFolder(const std::string& programFolder) {
    if (IsUsersOwnFolder(programFolder, AccessOf(programFolder))) return programFolder;
    std::string state = UserStateFolder(std::getenv("XDG_STATE_HOME"), UserHome());
    // When it cannot be made, writing the log there fails with a message naming the path.
    MakePrivateFolder(state);
    return state;
}
