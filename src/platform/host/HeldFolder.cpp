#include "HeldFolder.h"

#include <algorithm>
#include <cstdint>

#include "CoarseClock.h"

namespace {

// How long a folder opened once serves the opening of others.
constexpr std::int64_t kFreshNanoseconds = 1'000'000'000;

}  // namespace

bool HeldFolder::Fresh() const {
    return Fd.Valid() &&
           Nanoseconds(CoarseMonotonicTime()) - Nanoseconds(OpenedAt) < kFreshNanoseconds;
}

bool HeldFolder::Above(const DrivePath& path) const {
    const std::vector<std::string>& names = Asked.Components;
    return path.Drive == Asked.Drive && names.size() < path.Components.size() &&
           path.Components[names.size()] != "." &&
           std::equal(names.begin(), names.end(), path.Components.begin());
}
