// Where the host's writer puts a file: the target's folder, opened by its bytes, and the name
// in it, with links followed or not; and what stands at that name now, which decides whether
// the file may be replaced.
#pragma once

#ifndef BRACKENFELL_HOST_WRITER
#error "a header of the host's writer room: only what links platform_host_writer may include it"
#endif

#include <sys/types.h>

#include <optional>
#include <string>

#include "HostFileCalls.h"
#include "platform/FileWriter.h"
#include "platform/host/base/UniqueFd.h"
#include "platform/host/base/WriteFailure.h"

struct WritePlace {
    UniqueFd Folder;  // O_PATH
    std::string Name;
    // For ChosenOrStream: Name is a link of the process file system (/proc/self/fd/N, which
    // /dev/stdout and /dev/fd/N lead to), naming a descriptor the caller opened: a pipe, a
    // socket, a file the shell opened with > or >>. Its text is no path to follow; the bytes
    // go through the descriptor itself (OwnDescriptor, when it is this process's), and the
    // file it names is not replaced.
    bool Descriptor = false;
    int OwnDescriptor = -1;
};

// The folder and the name that `hostPath` leads to. For Chosen and ChosenOrStream a link is
// followed to its final target (but for ChosenOrStream's descriptors); for OwnName the name
// itself is the place. Throws WriteError.
WritePlace FindWritePlace(const std::string& hostPath, FileTarget target);

struct StandingFile {
    bool Exists = false;  // a regular file to be replaced, with the fields below
    bool Stream = false;  // a device, FIFO or socket to write to directly
    mode_t Mode = 0;
    uid_t Owner = 0;
    gid_t Group = 0;
    dev_t Device = 0;  // with Inode, of the file or stream that stands there
    ino_t Inode = 0;
};

// What stands at the place: nothing or a link that OwnName replaces, a regular file this user
// may replace, or a stream that ChosenOrStream takes (any descriptor but a folder's). Throws
// WriteError for everything else: a read-only file (also for root), a file not writable for this
// user, a folder, a device.
StandingFile InspectWritePlace(HostFileCalls& calls, const WritePlace& place, FileTarget target,
                               const std::string& hostPath);

// The file that writing at `place` writes, by what stands there (`standing`). Throws WriteError.
std::optional<FileIdentity> IdentityOf(const WritePlace& place, const StandingFile& standing,
                                       const std::string& hostPath);
