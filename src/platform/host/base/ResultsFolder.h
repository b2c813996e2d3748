// Where the program writes its log file and opens its save dialog first: the folder of its own
// file while that folder is the user's, else the user's state folder.
#pragma once

#ifndef BRACKENFELL_HOST_BASE
#error "a header of the host's base room: only what links platform_host_base may include it"
#endif

#include <string>
#include <string_view>

// What the host says of a folder, for the effective user.
struct FolderAccess {
    bool OwnedByUser = false;
    bool WritableByUser = false;  // may make files in it
};

// True when `folder` (a host path without a trailing "/") is the user's own: owned and writable
// by the user, and neither a system folder (/usr, /opt, ...) nor below one.
bool IsUsersOwnFolder(std::string_view folder, FolderAccess access);

// The user's state folder of the program, without a trailing "/": "$XDG_STATE_HOME/brackenfell"
// when `xdgStateHome` is an absolute path, else "`home`/.local/state/brackenfell".
std::string UserStateFolder(const char* xdgStateHome, std::string_view home);

// Makes `folder` (absolute) and every missing folder above it with mode 0700. True when it
// stands as a folder afterwards: a link in its place counts as none, links above it are followed.
bool MakePrivateFolder(const std::string& folder);

// The host path of the folder of the log file and of the save dialog's first folder, without a
// trailing "/". The rule is the folder of the program's own file, kept when it is the user's
// own (a build folder, a copy in the home folder, ~/.local/bin). Installed copies depart from
// it: they lie in a system folder, where a user may not write and root should not leave files
// that the package manager does not know, so both use the user's state folder, also for root,
// made here when it is missing. `programFolder` is the host path of the folder of the
// program's own file.
std::string HostResultsFolder(const std::string& programFolder);
