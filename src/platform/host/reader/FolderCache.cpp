#include "FolderCache.h"

#include <sys/resource.h>

#include <algorithm>

FolderCache::FolderCache(ReuseRule rule, std::size_t takenBytes, std::size_t mostOpen)
    : rule_(std::move(rule)), takenBudget_(takenBytes), mostOpen_(mostOpen) {}

std::size_t FolderCache::DefaultMostOpen() {
    // An eighth of the limit leaves the rest to the read-ahead's folders held for their
    // sub-folders, the walk's chain and whatever else the process opens.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return kMostOpen;
    }
    return std::min<std::size_t>(limit.rlim_cur / 8, kMostOpen);
}

std::size_t FolderCache::KeptBytes(const FolderListing& listing) {
    // Its entry in the map and its place in the order of takings.
    constexpr std::size_t kPlaceBytes =
        Kept::BytesPerEntry() + sizeof(decltype(taken_)::value_type);
    return listing.Bytes() + kPlaceBytes;
}

SharedListing FolderCache::Take(const FolderState& now, SearchDetail detail, bool fullServesKind,
                                bool& first, UniqueFd& open) {
    Gone gone;  // freed after the lock
    const FavouredLock lock(mutex_);
    Slot* found = kept_.Find(now.Id);
    if (found == nullptr) return nullptr;
    const FolderListing& kept = *found->Listing;
    const bool holds =
        kept.Detail == detail || (kept.Detail == SearchDetail::Full && fullServesKind);
    if (!holds || !rule_.Holds(kept.Id, kept.ReadStart, now)) {
        // The folder is read again and its new listing takes this one's place: it goes now,
        // so that a wide folder is not held twice meanwhile.
        Evict(now.Id, *found, gone);
        return nullptr;
    }
    first = found->Serial == 0;
    // The taken listings beyond their budget go when the next listing is kept, mostly by a
    // worker, which frees them too: the walk pays neither.
    if (first) TakeFirst(now.Id, *found, open);
    return found->Listing;
}

SharedListing FolderCache::TakeReadInSearch(std::uint64_t key, const FolderId& parent,
                                            std::string_view hostName, std::uint64_t since,
                                            FolderState& state, UniqueFd& open, bool& known) {
    const FavouredLock lock(mutex_);
    const FolderId* indexed = byKey_.Find(key);
    // A taken one keeps its place until it goes: a worker mostly frees it then.
    Slot* slot = indexed == nullptr ? nullptr : kept_.Find(*indexed);
    known = slot != nullptr && slot->Serial == 0;
    if (!known) return nullptr;
    const ReadOrigin& read = *slot->Origin;
    if (read.Parent != parent || read.Name != hostName || read.Since < since) return nullptr;
    state = read.State;
    TakeFirst(*indexed, *slot, open);
    return slot->Listing;
}

SharedListing FolderCache::AsItStood(const FolderId& id) const {
    const FavouredLock lock(mutex_);
    const Slot* found = kept_.Find(id);
    return found == nullptr ? nullptr : found->Listing;
}

void FolderCache::TakeFirst(const FolderId& id, Slot& slot, UniqueFd& open) {
    MarkTaken(id, slot);
    if (!slot.Open.Valid()) return;
    open = std::move(slot.Open);
    --open_;
}

void FolderCache::MarkTaken(const FolderId& id, Slot& slot) {
    aheadBytes_ -= slot.Bytes;
    slot.Serial = ++serial_;
    taken_.emplace_back(id, slot.Serial);
}

void FolderCache::Unindex(const FolderId& id, const Slot& slot) {
    if (!slot.Origin) return;
    // The key may have gone to a later read of another folder at the same path.
    const FolderId* indexed = byKey_.Find(slot.Key);
    if (indexed != nullptr && *indexed == id) byKey_.Erase(slot.Key);
}

void FolderCache::Evict(const FolderId& id, Slot& slot, Gone& gone) {
    Release(id, slot, gone);
    kept_.Erase(id);
}

void FolderCache::Release(const FolderId& id, Slot& slot, Gone& gone) {
    bytes_ -= slot.Bytes;
    if (slot.Serial == 0) aheadBytes_ -= slot.Bytes;
    if (slot.Open.Valid()) --open_;
    Unindex(id, slot);
    gone.push_back(std::move(slot));
}

void FolderCache::Keep(SharedListing listing) {
    const std::size_t bytes = KeptBytes(*listing);
    Gone gone;
    const FavouredLock lock(mutex_);
    KeepLocked(std::move(listing), true, bytes, UniqueFd(), nullptr, gone);
    TrimTaken(gone);
}

bool FolderCache::KeepAhead(SharedListing listing, std::size_t bytes, std::uint64_t generation,
                            UniqueFd open, std::unique_ptr<const ReadOrigin> origin) {
    Gone gone;
    // Room for what goes, made before the lock: mostly the listing that the taken ones' budget
    // lets go of, and the descriptor when there is no room for it.
    gone.reserve(2);
    {
        const std::lock_guard lock(mutex_);
        if (generation_ != generation) {
            // Closed after the lock, as what goes below.
            gone.push_back(Slot{nullptr, 0, 0, std::move(open), nullptr});
            return false;
        }
        KeepLocked(std::move(listing), false, bytes, std::move(open), std::move(origin), gone);
        if (!OverTaken()) return true;
    }
    // The taken listings beyond their budget go in a hold of its own: the walk, which takes
    // the lock ahead of the workers, then waits for the end of only one of the two.
    const std::lock_guard lock(mutex_);
    TrimTaken(gone);
    return true;
}

bool FolderCache::WantsOpen() const {
    return keepOpen_.load(std::memory_order_relaxed) &&
           open_.load(std::memory_order_relaxed) < mostOpen_;
}

void FolderCache::KeepDescriptors(bool keep) {
    Gone gone;
    const std::lock_guard lock(mutex_);
    keepOpen_ = keep;
    if (keep || open_ == 0) return;
    kept_.ForEach([&](const FolderId&, Slot& slot) {
        if (slot.Open.Valid()) gone.push_back(Slot{nullptr, 0, 0, std::move(slot.Open), nullptr});
    });
    open_ = 0;
}

std::uint64_t FolderCache::Generation() const {
    return generation_.load();
}

void FolderCache::KeepLocked(SharedListing listing, bool taken, std::size_t bytes, UniqueFd open,
                             std::unique_ptr<const ReadOrigin> origin, Gone& gone) {
    const FolderId id = listing->Id;
    bool fresh = false;
    Slot& slot = kept_.Emplace(id, fresh);
    if (!fresh) Release(id, slot, gone);
    UniqueFd kept;  // closed after the lock when there is no room for it
    if (open.Valid() && keepOpen_ && open_ < mostOpen_) {
        kept.Reset(open.Release());
        ++open_;
    }
    if (open.Valid()) gone.push_back(Slot{nullptr, 0, 0, std::move(open), nullptr});
    const std::uint64_t key = origin ? origin->Key : 0;
    if (origin) {
        bool made = false;
        byKey_.Emplace(key, made) = id;
    }
    slot = Slot{std::move(listing), bytes, 0, std::move(kept), std::move(origin), key};
    bytes_ += bytes;
    aheadBytes_ += bytes;
    if (taken) MarkTaken(id, slot);
}

bool FolderCache::TakenOverBudget() const {
    return bytes_ - aheadBytes_ > takenBudget_ && taken_.size() > 1;
}

bool FolderCache::PlacesOutnumberKept() const {
    return taken_.size() > 2 * kept_.Size() + 64;
}

void FolderCache::TrimTaken(Gone& gone) {
    // The listing taken last stays, however big: the walk's visit of its folder holds it, and
    // a second search of that folder (a count, then the walk of it) finds it.
    while (TakenOverBudget()) {
        const auto [oldest, serial] = taken_.front();
        taken_.pop_front();
        Slot* found = kept_.Find(oldest);
        if (found != nullptr && found->Serial == serial) Evict(oldest, *found, gone);
    }
    // Places of listings gone are dropped once they outnumber the listings kept.
    if (PlacesOutnumberKept()) {
        std::deque<std::pair<FolderId, std::uint64_t>> live;
        for (const auto& place : taken_) {
            const Slot* found = kept_.Find(place.first);
            if (found != nullptr && found->Serial == place.second) live.push_back(place);
        }
        taken_ = std::move(live);
    }
}

void FolderCache::DropAhead() {
    Gone gone;
    const std::lock_guard lock(mutex_);
    ++generation_;
    kept_.EraseIf([&](const FolderId& id, Slot& slot) {
        if (slot.Serial != 0) return false;
        Release(id, slot, gone);
        return true;
    });
}

void FolderCache::Forget() {
    Kept gone;
    std::deque<std::pair<FolderId, std::uint64_t>> places;
    decltype(byKey_) keys;
    const std::lock_guard lock(mutex_);
    ++generation_;
    gone.Swap(kept_);
    places.swap(taken_);
    keys.Swap(byKey_);
    bytes_ = 0;
    aheadBytes_ = 0;
    open_ = 0;
}

std::size_t FolderCache::AheadBytes() const {
    // Asked by every worker before each folder, without the lock. Sequentially consistent: a
    // worker short of room says so and then looks here a last time, while the walk frees room
    // and then looks at that want (ReadAhead), so one of the two sees the other.
    return aheadBytes_.load();
}

std::size_t FolderCache::Count() const {
    const std::lock_guard lock(mutex_);
    return kept_.Size();
}

std::size_t FolderCache::OpenCount() const {
    return open_.load();
}
