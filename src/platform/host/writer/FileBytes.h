// The open file behind a temporary or pending file of the host's writer: bytes appended in
// order and read back by offset, every failure a WriteError naming the path.
#pragma once

#ifndef BRACKENFELL_HOST_WRITER
#error "a header of the host's writer room: only what links platform_host_writer may include it"
#endif

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "HostFileCalls.h"
#include "platform/host/base/UniqueFd.h"

class FileBytes {
  public:
    // With `toDisk`, the bytes are bound for the disk (a sync before they count as written):
    // they start on their way as the file grows, so that the sync waits for the last of them
    // only. Without, they stay in memory as long as the host lets them.
    FileBytes(HostFileCalls& calls, UniqueFd fd, std::string hostPath, bool toDisk = false)
        : calls_(calls), fd_(std::move(fd)), hostPath_(std::move(hostPath)), toDisk_(toDisk) {}

    void Append(std::string_view bytes);
    std::size_t ReadAt(std::uint64_t offset, std::span<char> into);
    int Fd() const { return fd_.Get(); }
    const std::string& HostPath() const { return hostPath_; }
    [[noreturn]] void Fail(int error) const;

  private:
    HostFileCalls& calls_;
    UniqueFd fd_;
    std::string hostPath_;  // the target's, for messages
    bool toDisk_ = false;
    std::uint64_t size_ = 0;     // appended so far
    std::uint64_t started_ = 0;  // on its way to the disk up to here
};

// Opens a new temporary file in `folder` for reading and writing, once the ones abandoned there
// by ended runs are gone: one without a name where the
// file system allows it, `name` stays empty and the file is gone when closed; a named one
// otherwise, with its name in `name`. Only an unnamed file that can be linked later by its
// /proc entry is taken. Throws WriteError naming `hostPath`.
UniqueFd OpenTemporary(HostFileCalls& calls, int folder, mode_t mode, const std::string& hostPath,
                       std::string& name);
