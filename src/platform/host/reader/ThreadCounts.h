// What the kernel counts of the calling thread, for the read-ahead's look at whether a read
// waited for the disk (ReadSlots.h): its voluntary context switches, its page faults, and the
// bytes it made the kernel read from storage (/proc/thread-self/io; nothing where that cannot
// be read, as without /proc).
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <cstdint>
#include <optional>
#include <string_view>

struct ThreadCounts {
    std::uint64_t Switches = 0;
    std::uint64_t Faults = 0;
    std::uint64_t StorageBytes = 0;
    bool StorageCounted = false;  // StorageBytes could be read
};

// The calling thread's counts so far.
ThreadCounts CountThread();

// The `read_bytes` of a task's io text as /proc gives it; nothing when it holds none.
std::optional<std::uint64_t> StorageReadBytes(std::string_view ioText);
