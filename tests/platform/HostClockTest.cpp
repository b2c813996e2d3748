#include <gtest/gtest.h>

#include <ctime>

#include "platform/host/base/HostClock.h"

namespace {

bool SameSecond(const SystemTime& t, std::time_t at) {
    std::tm local{};
    localtime_r(&at, &local);
    return t.Year == local.tm_year + 1900 && t.Month == local.tm_mon + 1 &&
           t.Day == local.tm_mday && t.Hour == local.tm_hour && t.Minute == local.tm_min &&
           t.Second == local.tm_sec;
}

// The seconds of the real-time clock itself: std::time may read a coarser clock that lags it
// by a tick, so that a reading taken after Now could fall in the second before.
std::time_t RealTimeSeconds() {
    timespec at{};
    clock_gettime(CLOCK_REALTIME, &at);
    return at.tv_sec;
}

TEST(HostClock, GivesTheLocalTimeOfNow) {
    const std::time_t before = RealTimeSeconds();
    const SystemTime now = HostClock().Now();
    const std::time_t after = RealTimeSeconds();
    bool matched = false;
    for (std::time_t t = before; t <= after; ++t) matched = matched || SameSecond(now, t);
    EXPECT_TRUE(matched);
    EXPECT_GE(now.Milliseconds, 0);
    EXPECT_LT(now.Milliseconds, 1000);
}

}  // namespace
