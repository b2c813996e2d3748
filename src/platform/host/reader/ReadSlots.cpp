#include "ReadSlots.h"

#include <algorithm>

ReadSlots::ReadSlots(std::size_t base, std::size_t most)
    : base_(base), most_(std::max(base, most)) {}

std::size_t ReadSlots::Now() const {
    return std::min(most_, base_ + waiting_);
}

void ReadSlots::Ended(bool& mark, std::optional<bool> waited) {
    if (!waited || *waited == mark) return;
    mark = *waited;
    if (mark) {
        ++waiting_;
    } else {
        --waiting_;
    }
}

std::optional<bool> ReadWatch::Ended(std::chrono::nanoseconds wall, Counted counted) {
    const bool wasCounted = counts_;
    const bool slow = wall >= slow_;
    counts_ = slow;
    if (!slow) return false;
    if (!wasCounted || counted.Faulted) return std::nullopt;
    if (!counted.Switched) return false;
    if (!counted.ReadStorage) return std::nullopt;
    return true;
}
