#include "CountedNames.h"

#include <utility>

void CountedNames::Names::Add(std::string_view name) {
    Text += name;
    Text += '\0';
}

std::size_t CountedNames::BytesOf(std::size_t textSize) {
    // The block with its allocator's own bytes, about, and its slot in the map.
    constexpr std::size_t kAllocatorBytes = 16;
    return sizeof(Block) + textSize + kAllocatorBytes + Kept::BytesPerEntry();
}

std::size_t CountedNames::Count() const {
    const std::lock_guard lock(mutex_);
    return kept_.Size();
}

bool CountedNames::Keep(Names names, std::uint64_t generation) {
    const std::size_t bytes = BytesOf(names.Text.size());
    if (generation != generation_ || bytes_ + bytes > mostBytes_) return false;
    auto block = std::make_unique_for_overwrite<char[]>(sizeof(Block) + names.Text.size());
    const Block head{names.ReadStart, names.Text.size()};
    std::memcpy(block.get(), &head, sizeof head);
    std::memcpy(block.get() + sizeof head, names.Text.data(), names.Text.size());
    std::unique_ptr<char[]> gone;  // the names kept of the same folder, freed after the lock
    const std::lock_guard lock(mutex_);
    if (generation != generation_ || bytes_ + bytes > mostBytes_) return false;
    bool made = false;
    std::unique_ptr<char[]>& slot = kept_.Emplace(names.Id, made);
    if (!made) {
        bytes_ -= BytesOf(HeadOf(slot.get()).Size);
        gone = std::move(slot);
    }
    slot = std::move(block);
    bytes_ += bytes;
    return true;
}

std::optional<CountedNames::Names> CountedNames::Take(const FolderId& id) {
    if (bytes_.load(std::memory_order_relaxed) == 0) return std::nullopt;
    std::unique_ptr<char[]> block;
    {
        const std::lock_guard lock(mutex_);
        std::unique_ptr<char[]>* slot = kept_.Find(id);
        if (slot == nullptr) return std::nullopt;
        block = std::move(*slot);
        kept_.Erase(id);
        bytes_ -= BytesOf(HeadOf(block.get()).Size);
    }
    const Block head = HeadOf(block.get());
    return Names{id, head.ReadStart, std::string(block.get() + sizeof head, head.Size)};
}

CountedNames::Block CountedNames::HeadOf(const char* block) {
    Block head;
    std::memcpy(&head, block, sizeof head);
    return head;
}

void CountedNames::Forget() {
    Kept gone;  // freed after the lock
    const std::lock_guard lock(mutex_);
    ++generation_;
    gone.Swap(kept_);
    bytes_ = 0;
}
