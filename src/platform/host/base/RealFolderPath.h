// The absolute path of a host folder, links resolved, for a folder named by a path of any
// length: no path is handed to the kernel whole, so the limit of 4,096 bytes never applies.
#pragma once

#ifndef BRACKENFELL_HOST_BASE
#error "a header of the host's base room: only what links platform_host_base may include it"
#endif

#include <optional>
#include <string>

// Opens `hostPath` (relative to the working folder; "" is the working folder itself) one name
// at a time, links followed as the kernel follows them, then finds its absolute path by going
// up through ".." to the root, naming each folder by the entry of its parent that is it.
// Nothing, with errno set, when a name cannot be opened or a folder on the way up be read.
std::optional<std::string> RealFolderPath(const std::string& hostPath);
