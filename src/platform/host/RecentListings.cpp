#include "RecentListings.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

#include "ListingFreshness.h"

namespace {

// What a kept listing costs beyond its text: its place in the map and the record around it.
constexpr std::size_t kOverheadBytes = 96;

template <class T>
void Append(std::string& text, T value) {
    text.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
T Read(const std::string& text, std::size_t& at) {
    T value;
    std::memcpy(&value, text.data() + at, sizeof value);
    at += sizeof value;
    return value;
}

}  // namespace

std::size_t RecentListings::CostOf(const KeptListing& kept) {
    return kept.Entries.capacity() + kOverheadBytes;
}

void RecentListings::Keep(int fd, const Listing& listing, const timespec& readStart) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < listing.Size(); ++i) {
        size += sizeof(std::int32_t) + sizeof(std::uint16_t) + listing[i].Rec.Name.size();
    }
    if (bytes_ + size + kOverheadBytes > budgetBytes_) return;
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO, &st) != 0) return;

    KeptListing kept{{}, readStart};
    kept.Entries.reserve(size);
    for (std::size_t i = 0; i < listing.Size(); ++i) {
        const TSearchRec& rec = listing[i].Rec;
        Append(kept.Entries, rec.Attr);
        // Names are at most 255 bytes on the host, three bytes each once decoded.
        Append(kept.Entries, static_cast<std::uint16_t>(rec.Name.size()));
        kept.Entries += rec.Name;
    }
    const FolderId id{st.stx_dev_major, st.stx_dev_minor, st.stx_ino};
    if (const auto old = kept_.find(id); old != kept_.end()) {
        bytes_ -= CostOf(old->second);
        kept_.erase(old);
    }
    bytes_ += CostOf(kept);
    kept_.emplace(id, std::move(kept));
}

bool RecentListings::Take(int fd, Listing& listing, timespec& readStart) {
    if (kept_.empty()) return false;
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_NLINK | STATX_MTIME | STATX_CTIME, &st) !=
        0) {
        return false;
    }
    const auto found = kept_.find({st.stx_dev_major, st.stx_dev_minor, st.stx_ino});
    if (found == kept_.end()) return false;
    const KeptListing kept = std::move(found->second);
    bytes_ -= CostOf(kept);
    kept_.erase(found);
    if (st.stx_nlink == 0 || !StampedWellBefore(st.stx_mtime, kept.ReadStart) ||
        !StampedWellBefore(st.stx_ctime, kept.ReadStart)) {
        return false;
    }

    listing.Clear();
    for (std::size_t at = 0; at < kept.Entries.size();) {
        ListedEntry& entry = listing.Emplace();
        entry.Rec.Attr = Read<std::int32_t>(kept.Entries, at);
        const auto length = Read<std::uint16_t>(kept.Entries, at);
        entry.Rec.Name.assign(kept.Entries, at, length);
        at += length;
    }
    readStart = kept.ReadStart;
    return true;
}

void RecentListings::Clear() {
    kept_.clear();
    bytes_ = 0;
}
