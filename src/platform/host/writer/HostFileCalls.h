// The system calls by which the host's writer makes, writes and places files, behind an
// interface so that tests can make them fail as they cannot for root (a folder that takes no
// new file, a full disk, a file the user may not write).
#pragma once

#ifndef BRACKENFELL_HOST_WRITER
#error "a header of the host's writer room: only what links platform_host_writer may include it"
#endif

#include <fcntl.h>
#include <stdio.h>
#include <sys/types.h>
#include <unistd.h>

class HostFileCalls {
  public:
    virtual ~HostFileCalls() = default;
    virtual int OpenAt(int folder, const char* name, int flags, mode_t mode) {
        return ::openat(folder, name, flags, mode);
    }
    virtual ssize_t Write(int fd, const void* bytes, size_t size) {
        return ::write(fd, bytes, size);
    }
    // faccessat: 0 when allowed, -1 with errno otherwise.
    virtual int AccessAt(int folder, const char* name, int mode, int flags) {
        return ::faccessat(folder, name, mode, flags);
    }
    virtual int RenameAt(int fromFolder, const char* from, int toFolder, const char* to) {
        return ::renameat(fromFolder, from, toFolder, to);
    }
};
