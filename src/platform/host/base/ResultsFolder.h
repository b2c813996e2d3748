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
    bool WritableByUser = false;    // may make files in it
    bool WritableByOthers = false;  // its group or all others may write in it
};

// True when `folder` (a host path without a trailing "/") is the user's own: owned and writable
// by the user, writable by no one else, and neither a system folder (/usr, /opt, ...) nor below
// one.
bool IsUsersOwnFolder(std::string_view folder, FolderAccess access);

// Why the folder open at `folder` may not hold the program's own files: "" when it is owned by
// this user and no one else may write in it, else the reason for a message.
std::string OwnFolderFault(int folder);

// The user's state folder of the program, without a trailing "/": "$XDG_STATE_HOME/brackenfell"
// when `xdgStateHome` is an absolute path, else "`home`/.local/state/brackenfell".
std::string UserStateFolder(const char* xdgStateHome, std::string_view home);

// Makes `folder` (absolute) and every missing folder above it with mode 0700, each by its
// descriptor, with links above it followed by the rule for links in shared folders. "" when it
// stands afterwards as a folder of the user's own (OwnFolderFault), else the reason it does not:
// a link in its place, a link of another user on the way, another user's folder, a file.
std::string MakePrivateFolder(const std::string& folder);

// The host path of the folder of the log file and of the save dialog's first folder, without a
// trailing "/". The rule is the folder of the program's own file, kept when it is the user's
// own (a build folder, a copy in the home folder, ~/.local/bin). Installed copies depart from
// it: they lie in a system folder, where a user may not write and root should not leave files
// that the package manager does not know, so both use the user's state folder, also for root,
// made here when it is missing. A state folder refused (see MakePrivateFolder) is still the
// answer: the writer refuses the log there with the reason. `programFolder` is the host path of
// the folder of the program's own file.
std::string HostResultsFolder(const std::string& programFolder);
