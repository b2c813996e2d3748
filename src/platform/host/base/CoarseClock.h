// The kernel's coarse real-time clock, by which it stamps file changes, and its times as one
// number.
#pragma once

#ifndef BRACKENFELL_HOST_BASE
#error "a header of the host's base room: only what links platform_host_base may include it"
#endif

#include <cstdint>
#include <ctime>

timespec CoarseRealTime();

inline std::int64_t Nanoseconds(const timespec& t) {
    return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}
