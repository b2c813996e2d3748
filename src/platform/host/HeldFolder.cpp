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

bool HeldFolder::Above(const DrivePath& path, std::size_t knownSame) const {
    const std::vector<std::string>& names = Asked.Components;
    const auto known = static_cast<std::ptrdiff_t>(knownSame);
    return path.Drive == Asked.Drive && names.size() < path.Components.size() &&
           path.Components[names.size()] != "." &&
           std::equal(names.begin() + known, names.end(), path.Components.begin() + known);
}
