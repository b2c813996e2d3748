// Opens one folder inside an open folder by its single host name, never through a link and
// never onto another volume; and the hash that names a folder by the names on its way.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <cstdint>
#include <string_view>

// The descriptor of the folder `hostName` inside the open folder `at` on the volume `volume`,
// readable; or -errno: ELOOP for a link, EXDEV for another volume's mount point.
// `useOpenat2` lets the kernel make both checks; else O_NOFOLLOW and a comparison of volumes.
int OpenChildFolder(int at, const char* hostName, std::uint64_t volume, bool useOpenat2);

// True when this kernel offers openat2.
bool Openat2Works();

// The hash of the folder `hostName` inside the folder whose hash is `parent`.
std::uint64_t ChildHash(std::uint64_t parent, std::string_view hostName);
