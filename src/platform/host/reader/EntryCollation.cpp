#include "EntryCollation.h"

#include <algorithm>
#include <exception>
#include <numeric>
#include <string_view>

#include "platform/NameCollator.h"

EntryCollation::EntryCollation(const NameCollator& collator, std::uint64_t id)
    : id_(id), forWalk_(collator.Clone()), source_(collator.Clone()) {}

EntryCollation::~EntryCollation() = default;

bool EntryCollation::Orders(const NameCollator& collator) const {
    return forWalk_->SameOrder(collator);
}

const NameCollator* EntryCollation::Take() {
    const std::lock_guard lock(mutex_);
    try {
        taken_.push_back(source_->Clone());
    } catch (const std::exception&) {
        return nullptr;  // without a copy the thread leaves its orders to the walk
    }
    return taken_.back().get();
}

const NameCollator* ThreadCollator::For(const std::shared_ptr<EntryCollation>& collation) {
    if (collation != collation_) {
        collation_ = collation;
        collator_ = collation ? collation->Take() : nullptr;
    }
    return collator_;
}

std::vector<std::uint32_t> CollatedOrder(const ListedEntries& entries, const NameCollator& collator,
                                         CollationRoom& room) {
    // A folder's key is its name with "\" after it, made in the room lent; a file's is its
    // name as the listing holds it. Entries the collator ties keep their listing order.
    const auto key = [&](std::uint32_t at, std::string& made) {
        const std::string_view name = entries.Name(at);
        if ((entries.Attr(at) & faDirectory) == 0) return name;
        made.assign(name);
        made += '\\';
        return std::string_view(made);
    };
    std::vector<std::uint32_t> order(entries.Count());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int compared = collator.Compare(key(a, room.First), key(b, room.Second));
        return compared != 0 ? compared < 0 : a < b;
    });
    return order;
}
