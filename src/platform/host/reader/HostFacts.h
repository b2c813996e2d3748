// What host calls report, in the terms of the directory search: the result code for an errno,
// and the identity of the mounted file system that a statx record belongs to.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <sys/stat.h>

#include <cstdint>
#include <string>

int FindErrorOf(int error);

// The mount id where the host gives one, else the device numbers; equal for two entries
// exactly when they lie on the same mount.
std::uint64_t VolumeOf(const struct statx& st);

// True when a folder on the file system of the open `fd` has exactly two links while it holds
// no sub-folder and more once it holds one, as ext2 to ext4, XFS and tmpfs keep them; btrfs,
// overlays and network file systems give other counts.
bool FolderLinksCountSubFolders(int fd);

// False for a name no host entry can have: empty, or holding a "/" or a NUL.
bool IsHostName(const std::string& hostName);
