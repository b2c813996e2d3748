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

constexpr std::int64_t kDaySeconds = 86400;
constexpr std::int32_t kFirst = (1 << 21) | (1 << 16);  // 1980-01-01 00:00:00
constexpr auto kLast = static_cast<std::int32_t>((127u << 25) | (12u << 21) | (31u << 16) |
                                                 (23u << 11) | (59u << 5) | 29u);

std::uint32_t TimeBits(std::int64_t secondOfDay) {
    const auto s = static_cast<std::uint32_t>(secondOfDay);
    return (s / 3600) << 11 | (s % 3600 / 60) << 5 | (s % 60 / 2);
}

// The date bits of a local day, or 0 with `clamped` set when the day is outside the range.
std::uint32_t DateBits(std::int64_t localDay, std::int32_t& clamped) {
    const CivilDate date = CivilFromDays(localDay);
    clamped = date.Year < 1980 ? kFirst : date.Year > 2107 ? kLast : 0;
    if (clamped != 0) return 0;
    return static_cast<std::uint32_t>(date.Year - 1980) << 25 | date.Month << 21 | date.Day << 16;
}

// The zone's offset from UTC at `seconds`; 0 when the zone cannot tell.
std::int64_t OffsetAt(std::int64_t seconds) {
    const auto at = static_cast<std::time_t>(seconds);
    std::tm tm{};
    return localtime_r(&at, &tm) != nullptr ? tm.tm_gmtoff : 0;
}

std::int32_t PackLocal(std::int64_t local) {
    const std::int64_t day = FloorDiv(local, kDaySeconds);
    std::int32_t clamped = 0;
    const std::uint32_t date = DateBits(day, clamped);
    if (clamped != 0) return clamped;
    return static_cast<std::int32_t>(date | TimeBits(local - day * kDaySeconds));
}

}  // namespace

const DosTimePacker::Slot& DosTimePacker::SlotOf(std::int64_t block) {
    Slot& slot = cache_[static_cast<std::uint64_t>(block) % cache_.size()];
    if (slot.Block == block) return slot;
    slot.Block = block;
    slot.Offset = OffsetAt(block * kBlockSeconds);
    slot.Uniform = OffsetAt(block * kBlockSeconds + kBlockSeconds - 1) == slot.Offset;
    const std::int64_t local = block * kBlockSeconds + slot.Offset;
    const std::int64_t day = FloorDiv(local, kDaySeconds);
    const std::int64_t second = local - day * kDaySeconds;
    slot.Date = DateBits(day, slot.Clamped);
    slot.Second = second + kBlockSeconds <= kDaySeconds ? static_cast<std::int32_t>(second) : -1;
    return slot;
}

std::int32_t DosTimePacker::Pack(std::int64_t seconds) {
    const std::int64_t block = FloorDiv(seconds, kBlockSeconds);
    const Slot& slot = SlotOf(block);
    if (!slot.Uniform) return PackLocal(seconds + OffsetAt(seconds));
    if (slot.Second < 0) return PackLocal(seconds + slot.Offset);
    if (slot.Clamped != 0) return slot.Clamped;
    return static_cast<std::int32_t>(slot.Date |
                                     TimeBits(slot.Second + (seconds - block * kBlockSeconds)));
}
