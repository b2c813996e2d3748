#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/host/base/DosTime.h"

namespace {

std::int32_t Packed(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(year - 1980) << 25 | month << 21 |
                                     day << 16 | hour << 11 | minute << 5 | second / 2);
}

std::int32_t PackIn(const char* zone, std::int64_t seconds) {
    ::setenv("TZ", zone, 1);
    ::tzset();
    return DosTimePacker().Pack(seconds);
}

TEST(DosTimeTest, PacksLocalTimeAndHoldsTheRange) {
    const struct {
        const char* zone;
        std::int64_t seconds;
        std::int32_t packed;
    } cases[] = {
        {"UTC0", 315532800, Packed(1980, 1, 1, 0, 0, 0)},
        {"UTC0", 1709214331, Packed(2024, 2, 29, 13, 45, 31)},
        {"UTC0", 0, Packed(1980, 1, 1, 0, 0, 0)},  // before 1980
        {"UTC0", std::int64_t{-86400} * 400, Packed(1980, 1, 1, 0, 0, 0)},
        {"UTC0", 4354819199, Packed(2107, 12, 31, 23, 59, 58)},
        {"UTC0", 4354819200, Packed(2107, 12, 31, 23, 59, 58)},               // past 2107
        {"EST5EDT,M3.2.0,M11.1.0", 1625140800, Packed(2021, 7, 1, 8, 0, 0)},  // summer time
        {"EST5EDT,M3.2.0,M11.1.0", 1609502400, Packed(2021, 1, 1, 7, 0, 0)},
        {"EST5EDT,M3.2.0,M11.1.0", 1609459199, Packed(2020, 12, 31, 18, 59, 58)},
        {"<+0545>-5:45", 1609459200, Packed(2021, 1, 1, 5, 45, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(PackIn(c.zone, c.seconds), c.packed) << c.seconds;
}

TEST(DosTimeTest, TimesInOneCacheSlotKeepTheirOwnOffset) {
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    ::tzset();
    DosTimePacker packer;
    // 2021-03-14 06:59:59 UTC is 01:59:59 EST; one second later it is 03:00:00 EDT.
    EXPECT_EQ(packer.Pack(1615705199), Packed(2021, 3, 14, 1, 59, 58));
    EXPECT_EQ(packer.Pack(1615705200), Packed(2021, 3, 14, 3, 0, 0));
    EXPECT_EQ(packer.Pack(1615705200 + 900 * 256), Packed(2021, 3, 16, 19, 0, 0));
    EXPECT_EQ(packer.Pack(1615705199), Packed(2021, 3, 14, 1, 59, 58));
}

// The packed form of `seconds` as the C library's local time gives it.
std::int32_t PackedByTheLibrary(std::int64_t seconds) {
    const auto at = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&at, &tm);
    return Packed(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::int64_t OffsetAt(std::int64_t seconds) {
    const auto at = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&at, &tm);
    return tm.tm_gmtoff;
}

// Zones that changed their offset off the quarter hour: at 00:01 local, or at other minutes.
TEST(DosTimeTest, AgreesWithLocalTimeAroundEveryChangeOfOffset) {
    constexpr std::int64_t kDay = 86400;
    constexpr std::int64_t kFrom = 315619200;  // 1980-01-02
    constexpr std::int64_t kTo = 2145830400;   // 2037-12-31
    for (const char* zone : {"America/St_Johns", "America/Moncton", "America/Goose_Bay",
                             "Asia/Gaza", "EST5EDT,M3.2.0,M11.1.0"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        DosTimePacker packer;
        int changes = 0;
        for (std::int64_t day = kFrom; day < kTo; day += kDay) {
            if (OffsetAt(day) == OffsetAt(day + kDay)) continue;
            // The first second of the new offset.
            std::int64_t before = day;
            std::int64_t after = day + kDay;
            while (after - before > 1) {
                const std::int64_t mid = before + (after - before) / 2;
                (OffsetAt(mid) == OffsetAt(before) ? before : after) = mid;
            }
            ++changes;
            for (std::int64_t t = after - std::int64_t{20} * 60; t < after + std::int64_t{20} * 60;
                 t += 59) {
                ASSERT_EQ(packer.Pack(t), PackedByTheLibrary(t)) << zone << " at " << t;
            }
        }
        // A zone without its file (package tzdata) is UTC and has none.
        EXPECT_GT(changes, 20) << zone;
    }
}

}  // namespace
