#include "HeldFolders.h"

#include <algorithm>

namespace {

// Enough for the folders a walk comes back to soon; deeper trees open from the nearest held.
constexpr std::size_t kMostHeld = 16;

}  // namespace

const HeldFolder* HeldFolders::Above(const DrivePath& path) const {
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
        if (it->Above(path) && it->Fresh()) return &*it;
    }
    return nullptr;
}

void HeldFolders::Update(const DrivePath& next, HeldFolder previous) {
    // The chain's folders lie each below the one before: the first that `next` is not below
    // ends the part that stays, and each needs only the names past the one before compared.
    auto kept = chain_.begin();
    for (std::size_t same = 0; kept != chain_.end() && kept->Above(next, same); ++kept) {
        same = kept->Asked.Components.size();
    }
    chain_.erase(kept, chain_.end());
    if (!previous.Fd.Valid() || !previous.Above(next)) return;
    // In its place by depth, instead of the same folder opened before.
    const std::size_t depth = previous.Asked.Components.size();
    const auto at = std::find_if(chain_.begin(), chain_.end(), [&](const HeldFolder& held) {
        return held.Asked.Components.size() >= depth;
    });
    if (at != chain_.end() && at->Asked.Components.size() == depth) {
        *at = std::move(previous);
        return;
    }
    std::size_t place = static_cast<std::size_t>(at - chain_.begin());
    if (chain_.size() == kMostHeld) {
        // Full: the shallowest goes, unless the new one would be it.
        if (place == 0) return;
        chain_.erase(chain_.begin());
        --place;
    }
    chain_.insert(chain_.begin() + static_cast<std::ptrdiff_t>(place), std::move(previous));
}

void HeldFolders::Drop() {
    chain_.clear();
}
