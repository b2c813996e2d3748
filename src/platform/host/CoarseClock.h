// The kernel's coarse clocks, cheap enough to read per search, and their times as one number.
// Kept and held folders age by the monotonic one; files are stamped by the real one.
#pragma once

#include <cstdint>
#include <ctime>

// The real time as the kernel stamps file changes.
timespec CoarseRealTime();
timespec CoarseMonotonicTime();

inline std::int64_t Nanoseconds(const timespec& t) {
    return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}
