// The one rule by which the folder cache reuses a listing (FolderCache.h says why it is
// sound), with its clock and its slack injectable so that tests reach both of its answers.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <functional>

#include "FolderState.h"

class ReuseRule {
  public:
    // The read-ahead's workers and the nested count's threads call it as well as the walk, and
    // may do so after the file system that made the rule is gone (a worker blocked in the kernel
    // ends later): it must be thread-safe and own whatever it captures.
    using Clock = std::function<timespec()>;
    // The coarsest time stamps of the file systems in use (FAT keeps two seconds), with room
    // for the kernel's coarse clock.
    static constexpr std::int64_t kDefaultSlackNanoseconds = 2'100'000'000;

    ReuseRule();
    ReuseRule(std::int64_t slackNanoseconds, Clock clock);

    // The time a read begins at: taken before its first entry is read.
    timespec Now() const { return clock_(); }
    // True when a listing of folder `read`, read from `readStart` on, still holds what the
    // folder `now` holds: the same folder, not removed, both time stamps well before the read.
    bool Holds(const FolderId& read, const timespec& readStart, const FolderState& now) const;

  private:
    bool WellBefore(const statx_timestamp& stamp, const timespec& readStart) const;

    std::int64_t slack_;
    Clock clock_;
};
