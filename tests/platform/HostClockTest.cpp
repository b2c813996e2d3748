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

TEST(HostClock, GivesTheLocalTimeOfNow) {
    const std::time_t before = std::time(nullptr);
    const SystemTime now = HostClock().Now();
    const std::time_t after = std::time(nullptr);
    bool matched = false;
    for (std::time_t t = before; t <= after; ++t) matched = matched || SameSecond(now, t);
    EXPECT_TRUE(matched);
    EXPECT_GE(now.Milliseconds, 0);
    EXPECT_LT(now.Milliseconds, 1000);
}

}  // namespace
