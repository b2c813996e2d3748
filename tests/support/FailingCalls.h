// The host's file calls failing as a test asks, for what the host cannot make fail for root: a
// folder that takes no new file, a full disk, a file the user may not write, a refused rename.
#pragma once

#include <errno.h>

#include <cstddef>
#include <functional>
#include <optional>

#include "platform/host/writer/HostFileCalls.h"

// Calls that fail as a test asks: each hook may set errno and return -1.
class FailingCalls : public HostFileCalls {
  public:
    std::function<int(int flags)> OnOpen;
    std::function<bool(std::size_t size)> FailWrite;  // given the bytes written before
    std::function<int()> OnAccess;
    std::optional<int> RenamesBeforeFailure;  // the rename after so many fails, once

    int OpenAt(int folder, const char* name, int flags, mode_t mode) override {
        if (OnOpen) {
            if (const int error = OnOpen(flags); error != 0) {
                errno = error;
                return -1;
            }
        }
        return HostFileCalls::OpenAt(folder, name, flags, mode);
    }
    ssize_t Write(int fd, const void* bytes, size_t size) override {
        if (FailWrite && FailWrite(written_)) {
            errno = ENOSPC;
            return -1;
        }
        // Half at a time, so that a write that takes part of its bytes is carried on.
        const size_t part = size > 1 ? size / 2 : size;
        const ssize_t done = HostFileCalls::Write(fd, bytes, part);
        if (done > 0) written_ += static_cast<std::size_t>(done);
        return done;
    }
    int AccessAt(int folder, const char* name, int mode, int flags) override {
        if (OnAccess) {
            if (const int error = OnAccess(); error != 0) {
                errno = error;
                return -1;
            }
        }
        return HostFileCalls::AccessAt(folder, name, mode, flags);
    }
    int RenameAt(int fromFolder, const char* from, int toFolder, const char* to) override {
        if (RenamesBeforeFailure && (*RenamesBeforeFailure)-- == 0) {
            errno = EXDEV;
            return -1;
        }
        return HostFileCalls::RenameAt(fromFolder, from, toFolder, to);
    }

  private:
    std::size_t written_ = 0;
};
