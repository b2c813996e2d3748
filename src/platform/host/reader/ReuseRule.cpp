#include "ReuseRule.h"

#include "platform/host/base/CoarseClock.h"

ReuseRule::ReuseRule() : ReuseRule(kDefaultSlackNanoseconds, CoarseRealTime) {}

ReuseRule::ReuseRule(std::int64_t slackNanoseconds, Clock clock)
    : slack_(slackNanoseconds), clock_(std::move(clock)) {}

bool ReuseRule::WellBefore(const statx_timestamp& stamp, const timespec& readStart) const {
    const timespec at{stamp.tv_sec, static_cast<long>(stamp.tv_nsec)};
    return Nanoseconds(at) + slack_ < Nanoseconds(readStart);
}

bool ReuseRule::Holds(const FolderId& read, const timespec& readStart,
                      const FolderState& now) const {
    return read == now.Id && !now.Removed && WellBefore(now.Modified, readStart) &&
           WellBefore(now.Changed, readStart);
}
