#include "RecentListings.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "HostFacts.h"
#include "ListingFreshness.h"

namespace {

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

bool RecentListings::LastChunkHolds(std::size_t size) const {
    return !chunks_.empty() && chunks_.back().Text.capacity() - chunks_.back().Text.size() >= size;
}

RecentListings::Chunk& RecentListings::ChunkFor(std::size_t size) {
    if (!LastChunkHolds(size)) {
        Chunk& chunk = chunks_.emplace_back();
        chunk.Text.reserve(std::max(kChunkBytes, size));
        bytes_ += chunk.Text.capacity();
    }
    return chunks_.back();
}

void RecentListings::Release(const KeptListing& kept) {
    bytes_ -= kOverheadBytes;
    Chunk& chunk = chunks_[kept.Chunk];
    // The last chunk stays while listings may still be added to it.
    if (--chunk.Listings > 0 || kept.Chunk + 1 == chunks_.size()) return;
    bytes_ -= chunk.Text.capacity();
    std::string().swap(chunk.Text);
}

void RecentListings::Keep(int fd, const Listing& listing, const timespec& readStart) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < listing.Size(); ++i) {
        size += sizeof(std::int32_t) + sizeof(std::uint16_t) + listing[i].Rec.Name.size();
    }
    if (bytes_ + kOverheadBytes + (LastChunkHolds(size) ? 0 : std::max(kChunkBytes, size)) >
        budgetBytes_) {
        return;
    }
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_MNT_ID, &st) != 0) return;
    const FolderId id{VolumeOf(st), st.stx_ino};
    if (const auto old = kept_.find(id); old != kept_.end()) {
        Release(old->second);
        kept_.erase(old);
    }

    Chunk& chunk = ChunkFor(size);
    const KeptListing kept{chunks_.size() - 1, chunk.Text.size(), size, readStart};
    for (std::size_t i = 0; i < listing.Size(); ++i) {
        const TSearchRec& rec = listing[i].Rec;
        Append(chunk.Text, rec.Attr);
        // Names are at most 255 bytes on the host, three bytes each once decoded.
        Append(chunk.Text, static_cast<std::uint16_t>(rec.Name.size()));
        chunk.Text += rec.Name;
    }
    ++chunk.Listings;
    bytes_ += kOverheadBytes;
    kept_.emplace(id, kept);
}

bool RecentListings::Take(int fd, Listing& listing, timespec& readStart) {
    if (kept_.empty()) return false;
    struct statx st {};
    constexpr unsigned kMask = STATX_INO | STATX_MNT_ID | STATX_NLINK | STATX_MTIME | STATX_CTIME;
    if (::statx(fd, "", AT_EMPTY_PATH, kMask, &st) != 0) return false;
    const auto found = kept_.find({VolumeOf(st), st.stx_ino});
    if (found == kept_.end()) return false;
    const KeptListing kept = found->second;
    kept_.erase(found);
    const bool holds = st.stx_nlink != 0 && StampedWellBefore(st.stx_mtime, kept.ReadStart) &&
                       StampedWellBefore(st.stx_ctime, kept.ReadStart);
    if (holds) {
        const std::string& text = chunks_[kept.Chunk].Text;
        listing.Clear();
        for (std::size_t at = kept.Offset; at < kept.Offset + kept.Size;) {
            ListedEntry& entry = listing.Emplace();
            entry.Rec.Attr = Read<std::int32_t>(text, at);
            const auto length = Read<std::uint16_t>(text, at);
            entry.Rec.Name.assign(text, at, length);
            at += length;
        }
        readStart = kept.ReadStart;
    }
    Release(kept);
    return holds;
}

void RecentListings::Clear() {
    kept_.clear();
    chunks_.clear();
    bytes_ = 0;
}
