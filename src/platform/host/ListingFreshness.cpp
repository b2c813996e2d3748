#include "ListingFreshness.h"

#include <cstdint>

#include "CoarseClock.h"

namespace {

// The coarsest time stamps of the file systems in use (FAT keeps two seconds), with room for
// the kernel's coarse clock.
constexpr std::int64_t kStampSlackNanoseconds = 2'100'000'000;

}  // namespace

bool StampedWellBefore(const statx_timestamp& stamp, const timespec& readStart) {
    const timespec at{stamp.tv_sec, stamp.tv_nsec};
    return Nanoseconds(at) + kStampSlackNanoseconds < Nanoseconds(readStart);
}
