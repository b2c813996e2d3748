#include "FolderCache.h"

FolderCache::FolderCache(ReuseRule rule, std::size_t budgetBytes)
    : rule_(std::move(rule)), budget_(budgetBytes) {}

SharedListing FolderCache::Take(const FolderState& now, SearchDetail detail, bool fullServesKind,
                                bool& first) {
    const std::lock_guard lock(mutex_);
    const auto found = kept_.find(now.Id);
    if (found == kept_.end()) return nullptr;
    const FolderListing& listing = *found->second.Listing;
    const bool holds =
        listing.Detail == detail || (listing.Detail == SearchDetail::Full && fullServesKind);
    if (!holds || !rule_.Holds(listing.Id, listing.ReadStart, now)) return nullptr;
    first = found->second.Serial == 0;
    if (first) MarkTaken(now.Id, found->second);
    return found->second.Listing;
}

SharedListing FolderCache::AsItStood(const FolderId& id) const {
    const std::lock_guard lock(mutex_);
    const auto found = kept_.find(id);
    return found == kept_.end() ? nullptr : found->second.Listing;
}

void FolderCache::MarkTaken(const FolderId& id, Slot& slot) {
    aheadBytes_ -= slot.Bytes;
    slot.Serial = ++serial_;
    taken_.emplace_back(id, slot.Serial);
}

void FolderCache::Evict(const FolderId& id) {
    const auto found = kept_.find(id);
    if (found == kept_.end()) return;
    bytes_ -= found->second.Bytes;
    if (found->second.Serial == 0) aheadBytes_ -= found->second.Bytes;
    kept_.erase(found);
}

void FolderCache::Keep(SharedListing listing, bool taken) {
    const std::size_t bytes = listing->Bytes();
    Keep(std::move(listing), taken, bytes);
}

void FolderCache::Keep(SharedListing listing, bool taken, std::size_t bytes) {
    const std::lock_guard lock(mutex_);
    const FolderId id = listing->Id;
    Evict(id);
    while (bytes_ + bytes > budget_ && !taken_.empty()) {
        const auto [oldest, serial] = taken_.front();
        taken_.pop_front();
        const auto found = kept_.find(oldest);
        if (found != kept_.end() && found->second.Serial == serial) Evict(oldest);
    }
    if (bytes_ + bytes > budget_ && taken) return;
    Slot& slot = kept_[id] = Slot{std::move(listing), bytes, 0};
    bytes_ += bytes;
    aheadBytes_ += bytes;
    if (taken) MarkTaken(id, slot);
    // Places of listings gone are dropped once they outnumber the listings kept.
    if (taken_.size() > 2 * kept_.size() + 64) {
        std::deque<std::pair<FolderId, std::uint64_t>> live;
        for (const auto& place : taken_) {
            const auto found = kept_.find(place.first);
            if (found != kept_.end() && found->second.Serial == place.second) live.push_back(place);
        }
        taken_ = std::move(live);
    }
}

void FolderCache::Clear() {
    const std::lock_guard lock(mutex_);
    kept_.clear();
    taken_.clear();
    bytes_ = 0;
    aheadBytes_ = 0;
}

std::size_t FolderCache::AheadBytes() const {
    const std::lock_guard lock(mutex_);
    return aheadBytes_;
}

std::size_t FolderCache::Count() const {
    const std::lock_guard lock(mutex_);
    return kept_.size();
}
