#include "FolderCache.h"

FolderCache::FolderCache(ReuseRule rule, std::size_t budgetBytes)
    : rule_(std::move(rule)), budget_(budgetBytes) {}

SharedListing FolderCache::Current(const FolderState& now, SearchDetail detail,
                                   bool fullServesKind) const {
    const auto found = kept_.find(now.Id);
    if (found == kept_.end()) return nullptr;
    const FolderListing& listing = *found->second.Listing;
    const bool holds =
        listing.Detail == detail || (listing.Detail == SearchDetail::Full && fullServesKind);
    if (!holds || !rule_.Holds(listing.Id, listing.ReadStart, now)) return nullptr;
    return found->second.Listing;
}

SharedListing FolderCache::AsItStood(const FolderId& id) const {
    const auto found = kept_.find(id);
    return found == kept_.end() ? nullptr : found->second.Listing;
}

void FolderCache::Evict(const FolderId& id) {
    const auto found = kept_.find(id);
    if (found == kept_.end()) return;
    bytes_ -= found->second.Bytes;
    kept_.erase(found);
}

void FolderCache::Keep(SharedListing listing) {
    const std::size_t bytes = listing->Bytes();
    if (bytes > budget_) return;
    const FolderId id = listing->Id;
    Evict(id);
    while (bytes_ + bytes > budget_ && !order_.empty()) {
        const auto [oldest, serial] = order_.front();
        order_.pop_front();
        const auto found = kept_.find(oldest);
        if (found != kept_.end() && found->second.Serial == serial) Evict(oldest);
    }
    kept_[id] = Slot{std::move(listing), bytes, ++serial_};
    bytes_ += bytes;
    order_.emplace_back(id, serial_);
    // Stale places in the order are dropped once they outnumber the listings kept.
    if (order_.size() > 2 * kept_.size() + 64) {
        std::deque<std::pair<FolderId, std::uint64_t>> live;
        for (const auto& place : order_) {
            const auto found = kept_.find(place.first);
            if (found != kept_.end() && found->second.Serial == place.second) live.push_back(place);
        }
        order_ = std::move(live);
    }
}

void FolderCache::Clear() {
    kept_.clear();
    order_.clear();
    bytes_ = 0;
}
