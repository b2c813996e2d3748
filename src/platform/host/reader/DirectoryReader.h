// Reads the entries of an open host folder in one getdents64 pass into a reused buffer.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <dirent.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

class DirectoryReader {
  public:
    // Calls `visit(hostName, d_type)` for every entry but "." and "..", in the order the host
    // gives them; `hostName` is a view of a NUL-terminated name. Reads from the descriptor's
    // current offset. Returns 0 or the errno of a failed read.
    template <class Visit>
    int ForEach(int dirFd, Visit&& visit);

  private:
    std::vector<char> buffer_ = std::vector<char>(std::size_t{64} * 1024);
};

template <class Visit>
int DirectoryReader::ForEach(int dirFd, Visit&& visit) {
    for (;;) {
        const ssize_t filled = ::getdents64(dirFd, buffer_.data(), buffer_.size());
        if (filled < 0) return errno;
        if (filled == 0) return 0;
        for (ssize_t at = 0; at < filled;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer_.data() + at);
            at += entry->d_reclen;
            const std::string_view name(entry->d_name, std::strlen(entry->d_name));
            if (name == "." || name == "..") continue;
            visit(name, entry->d_type);
        }
    }
}
