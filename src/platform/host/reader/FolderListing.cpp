#include "FolderListing.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/NameMatch.h"

std::size_t FolderListing::Find(std::string_view name) const {
    if (next_ < Entries.size() && Entries[next_].Name == name) return next_++;
    // A walk that reports the files sorted looks them up in that order, with the folders
    // between them skipped.
    constexpr std::size_t kFoldersSkipped = 3;
    for (std::size_t at = collatedNext_;
         at < Collated.size() && at <= collatedNext_ + kFoldersSkipped; ++at) {
        if (Entries[Collated[at]].Name == name) {
            collatedNext_ = at + 1;
            return Collated[at];
        }
    }
    // The listing order is by key, then by the name's own bytes.
    const std::string key = ListingKey(name);
    const auto exact =
        std::lower_bound(Entries.begin(), Entries.end(), name, [&](const TSearchRec& entry, auto) {
            const std::string entryKey = ListingKey(entry.Name);
            // As views, so that both sides are of one type (Clang compares no mixed tuples).
            return std::pair<std::string_view, std::string_view>(entryKey, entry.Name) <
                   std::pair<std::string_view, std::string_view>(key, name);
        });
    if (exact != Entries.end() && exact->Name == name) {
        next_ = static_cast<std::size_t>(exact - Entries.begin()) + 1;
        return next_ - 1;
    }
    if (folded_.empty() && !Entries.empty()) {
        folded_.reserve(Entries.size());
        for (std::size_t i = 0; i < Entries.size(); ++i) {
            folded_.push_back({FoldedName(Entries[i].Name), i});
        }
        std::sort(folded_.begin(), folded_.end(), [](const Folded& a, const Folded& b) {
            return std::tie(a.Name, a.Position) < std::tie(b.Name, b.Position);
        });
    }
    const std::u32string folded = FoldedName(name);
    const auto found = std::lower_bound(
        folded_.begin(), folded_.end(), folded,
        [](const Folded& entry, const std::u32string& wanted) { return entry.Name < wanted; });
    return found != folded_.end() && found->Name == folded ? found->Position : kNone;
}

std::size_t FolderListing::Bytes() const {
    std::size_t bytes = sizeof(FolderListing) + Entries.capacity() * sizeof(TSearchRec) +
                        Collated.capacity() * sizeof(std::uint32_t);
    for (const TSearchRec& entry : Entries) {
        if (entry.Name.size() >= sizeof(std::string)) bytes += entry.Name.capacity() + 1;
    }
    return bytes;
}
