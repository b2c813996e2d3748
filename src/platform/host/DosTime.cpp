#include "DosTime.h"

#include <ctime>

namespace {

struct CivilDate {
    std::int64_t Year;
    unsigned Month;  // 1 to 12
    unsigned Day;    // 1 to 31
};

// The proleptic Gregorian date of a count of days since 1970-01-01 (H. Hinnant's algorithm).
CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;  // March is 0
    const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
    return {year, month, day};
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && a < 0);
}

}  // namespace

std::int64_t DosTimePacker::UtcOffset(std::int64_t seconds) {
    const std::int64_t block = FloorDiv(seconds, kBlockSeconds);
    Slot& slot = cache_[static_cast<std::uint64_t>(block) % cache_.size()];
    if (slot.Block != block) {
        const std::time_t t = static_cast<std::time_t>(block * kBlockSeconds);
        std::tm local{};
        slot.Offset = localtime_r(&t, &local) != nullptr ? local.tm_gmtoff : 0;
        slot.Block = block;
    }
    return slot.Offset;
}

std::int32_t DosTimePacker::Pack(std::int64_t seconds) {
    constexpr std::int64_t kDaySeconds = 86400;
    const std::int64_t local = seconds + UtcOffset(seconds);
    const CivilDate date = CivilFromDays(FloorDiv(local, kDaySeconds));
    if (date.Year < 1980) return (1 << 21) | (1 << 16);
    if (date.Year > 2107) {
        return static_cast<std::int32_t>((127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) |
                                         (59u << 5) | 29u);
    }
    const std::int64_t ofDay = local - FloorDiv(local, kDaySeconds) * kDaySeconds;
    const auto packed = (static_cast<std::uint32_t>(date.Year - 1980) << 25) | (date.Month << 21) |
                        (date.Day << 16) | (static_cast<std::uint32_t>(ofDay / 3600) << 11) |
                        (static_cast<std::uint32_t>(ofDay % 3600 / 60) << 5) |
                        static_cast<std::uint32_t>(ofDay % 60 / 2);
    return static_cast<std::int32_t>(packed);
}
