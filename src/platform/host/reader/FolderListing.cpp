#include "FolderListing.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/NameMatch.h"

namespace {

// The count of owners std::make_shared keeps in the block of the object it makes.
constexpr std::size_t kSharedCountBytes = 16;

}  // namespace

std::size_t FolderListing::Find(std::string_view name) const {
    const std::size_t count = Entries.Count();
    if (next_ < count && Entries.Name(next_) == name) return next_++;
    // The listing order is by key, then by the name's own bytes.
    const std::string key = ListingKey(name);
    std::size_t low = 0;
    std::size_t high = count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const std::string_view entryName = Entries.Name(middle);
        const std::string entryKey = ListingKey(entryName);
        // As views, so that both sides are of one type (Clang compares no mixed tuples).
        if (std::pair<std::string_view, std::string_view>(entryKey, entryName) <
            std::pair<std::string_view, std::string_view>(key, name)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low < count && Entries.Name(low) == name) {
        next_ = low + 1;
        return low;
    }
    if (folded_.empty() && count != 0) {
        folded_.reserve(count);
        for (std::size_t i = 0; i < count; ++i) folded_.push_back({FoldedName(Entries.Name(i)), i});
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
    return kSharedCountBytes + sizeof(FolderListing) + Entries.HeapBytes();
}
