#include "CoarseClock.h"

timespec CoarseRealTime() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}
