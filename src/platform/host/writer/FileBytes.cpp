#include "FileBytes.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "TemporaryNames.h"
#include "WriteTarget.h"
#include "platform/FileWriter.h"

void FileBytes::Fail(int error) const {
    throw WriteError(hostPath_, WriteFailureReason(error));
}

namespace {

// How much the bytes bound for the disk grow before the next part starts on its way: in whole
// pages, since a page under write-out may hold up the write that completes it.
constexpr std::uint64_t kWriteOutEvery = std::uint64_t{1} << 20;

}  // namespace

void FileBytes::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = calls_.Write(fd_.Get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) Fail(errno);
        if (written == 0) Fail(ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
        size_ += static_cast<std::uint64_t>(written);
    }
    if (!toDisk_ || size_ - started_ < kWriteOutEvery) return;
    // Only a start: the sync at the end still decides, so a failure here changes nothing.
    const std::uint64_t upTo = size_ / kWriteOutEvery * kWriteOutEvery;
    ::sync_file_range(fd_.Get(), static_cast<off_t>(started_), static_cast<off_t>(upTo - started_),
                      SYNC_FILE_RANGE_WRITE);
    started_ = upTo;
}

std::size_t FileBytes::ReadAt(std::uint64_t offset, std::span<char> into) {
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t got = ::pread(fd_.Get(), into.data() + done, into.size() - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) Fail(errno);
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

UniqueFd OpenTemporary(HostFileCalls& calls, int folder, mode_t mode, const std::string& hostPath,
                       std::string& name) {
    name.clear();
    RemoveAbandonedTemporaries(folder);
    UniqueFd fd(calls.OpenAt(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (fd.Valid()) {
        const std::string proc = "/proc/self/fd/" + std::to_string(fd.Get());
        if (::access(proc.c_str(), F_OK) == 0) return fd;
        fd.Reset();  // no /proc to give it a name by: a named file instead
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        throw WriteError(hostPath, WriteFailureReason(errno));
    }
    for (;;) {
        name = TemporaryName();
        fd.Reset(calls.OpenAt(folder, name.c_str(),
                              O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd.Valid()) return fd;
        if (errno != EEXIST) {
            const int error = errno;
            name.clear();
            throw WriteError(hostPath, WriteFailureReason(error));
        }
    }
}
