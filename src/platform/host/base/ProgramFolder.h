// A folder the program writes in, as the program names it: a drive path where a drive maps it,
// its host path ("/" first) where none does, so that the log is written in that folder and
// nowhere else. Names pass the name codec both ways: every byte comes back.
#pragma once

#ifndef BRACKENFELL_HOST_BASE
#error "a header of the host's base room: only what links platform_host_base may include it"
#endif

#include <string>
#include <string_view>

#include "MountTable.h"

// The name of `folder` (an absolute host path), with a trailing "\" as a drive path or "/" as
// a host path.
std::string ProgramFolderName(const MountTable& mounts, std::string_view folder);

// The host path of the folder of the program's own file, without a trailing "/" but for "/".
std::string ProgramFileFolder();

// A path in the host form that ProgramFolderName gives: it starts with "/".
inline bool IsHostFormPath(std::string_view path) {
    return path.starts_with('/');
}
// The host's bytes of a path in the host form.
std::string HostBytesOfHostForm(std::string_view path);
