#include "CountedNames.h"

#include <utility>

void CountedNames::Names::Add(std::string_view name) {
    Text += name;
    Text += '\0';
}

std::size_t CountedNames::BytesOf(const std::string& text) {
    // The text's own block, about, and its slot in the map.
    constexpr std::size_t kBlockBytes = 16;
    return text.capacity() + kBlockBytes + Kept::BytesPerEntry();
}

std::size_t CountedNames::Count() const {
    const std::lock_guard lock(mutex_);
    return kept_.Size();
}

bool CountedNames::Keep(Names names, std::uint64_t generation) {
    names.Text.shrink_to_fit();
    const std::size_t bytes = BytesOf(names.Text);
    Slot gone;  // a slot of the same folder, freed after the lock
    const std::lock_guard lock(mutex_);
    if (generation != generation_ || bytes_ + bytes > mostBytes_) return false;
    bool made = false;
    Slot& slot = kept_.Emplace(names.Id, made);
    if (!made) {
        bytes_ -= BytesOf(slot.Text);
        gone = std::move(slot);
    }
    slot = Slot{names.ReadStart, std::move(names.Text)};
    bytes_ += bytes;
    return true;
}

std::optional<CountedNames::Names> CountedNames::Take(const FolderId& id) {
    if (bytes_.load(std::memory_order_relaxed) == 0) return std::nullopt;
    const std::lock_guard lock(mutex_);
    Slot* slot = kept_.Find(id);
    if (slot == nullptr) return std::nullopt;
    Names names{id, slot->ReadStart, std::move(slot->Text)};
    bytes_ -= BytesOf(names.Text);
    kept_.Erase(id);
    return names;
}

void CountedNames::Forget() {
    Kept gone;  // freed after the lock
    const std::lock_guard lock(mutex_);
    ++generation_;
    gone.Swap(kept_);
    bytes_ = 0;
}
