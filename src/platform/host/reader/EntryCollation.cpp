#include "EntryCollation.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "platform/NameCollator.h"

EntryCollation::EntryCollation(const NameCollator& collator, std::size_t threads, std::uint64_t id)
    : id_(id), forWalk_(collator.Clone()) {
    left_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) left_.push_back(collator.Clone());
}

EntryCollation::~EntryCollation() = default;

bool EntryCollation::Orders(const NameCollator& collator) const {
    return forWalk_->SameOrder(collator);
}

const NameCollator* EntryCollation::Take() {
    const std::lock_guard lock(mutex_);
    if (left_.empty()) return nullptr;
    taken_.push_back(std::move(left_.back()));
    left_.pop_back();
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
                                         std::string& keys) {
    // Each entry's key end to end in one text: its name, and "\" after a folder's.
    const std::size_t count = entries.Count();
    std::vector<std::size_t> ends(count);
    keys.clear();
    for (std::size_t i = 0; i < count; ++i) {
        keys += entries.Name(i);
        if ((entries.Attr(i) & faDirectory) != 0) keys += '\\';
        ends[i] = keys.size();
    }
    const auto key = [&](std::uint32_t at) {
        const std::size_t begin = at == 0 ? 0 : ends[at - 1];
        return std::string_view(keys).substr(begin, ends[at] - begin);
    };
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return collator.Compare(key(a), key(b)) < 0;
    });
    return order;
}
