// Packs host file times (seconds since 1970, UTC) into the DOS form of local date and time.
// The offset from UTC is looked up once per 15-minute block, so a listing rarely asks the zone.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

class DosTimePacker {
  public:
    // (year - 1980) << 25 | month << 21 | day << 16 | hour << 11 | minute << 5 | second / 2,
    // held to the range 1980-01-01 00:00:00 to 2107-12-31 23:59:58.
    std::int32_t Pack(std::int64_t seconds);

  private:
    // Zones change their offset on quarter hours only, so one block has one offset.
    static constexpr std::int64_t kBlockSeconds = 15 * 60;
    struct Slot {
        std::int64_t Block = std::numeric_limits<std::int64_t>::min();
        std::int64_t Offset = 0;
    };
    std::int64_t UtcOffset(std::int64_t seconds);

    std::array<Slot, 256> cache_{};
};
