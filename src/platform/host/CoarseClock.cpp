#include "CoarseClock.h"

namespace {

timespec Now(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return now;
}

}  // namespace

timespec CoarseRealTime() {
    return Now(CLOCK_REALTIME_COARSE);
}

timespec CoarseMonotonicTime() {
    return Now(CLOCK_MONOTONIC_COARSE);
}
