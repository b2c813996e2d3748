// Packs host file times (seconds since 1970, UTC) into the DOS form of local date and time.
// The offset from UTC is looked up once per 15-minute block, so a listing rarely asks the zone.
#pragma once

#ifndef BRACKENFELL_HOST_BASE
#error "a header of the host's base room: only what links platform_host_base may include it"
#endif

#include <array>
#include <cstdint>
#include <limits>

class DosTimePacker {
  public:
    // (year - 1980) << 25 | month << 21 | day << 16 | hour << 11 | minute << 5 | second / 2,
    // held to the range 1980-01-01 00:00:00 to 2107-12-31 23:59:58.
    std::int32_t Pack(std::int64_t seconds);

  private:
    // A block whose two ends have one offset has it throughout: zones change their offset at
    // most once in a few weeks, though not always on a quarter hour (some at 00:01 local).
    // A block that holds a change asks the zone for each time.
    static constexpr std::int64_t kBlockSeconds = std::int64_t{15} * 60;
    struct Slot {
        std::int64_t Block = std::numeric_limits<std::int64_t>::min();
        bool Uniform = true;  // one offset from the block's start to its end
        std::int64_t Offset = 0;
        std::uint32_t Date = 0;    // the date bits of the block's local day
        std::int32_t Second = -1;  // local second of that day at the block's start; -1 when
                                   // the block crosses a local midnight
        std::int32_t Clamped = 0;  // the value of the whole block when it is outside the range
    };
    const Slot& SlotOf(std::int64_t block);

    std::array<Slot, 256> cache_{};
};
