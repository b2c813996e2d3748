// A map of keys to values in one array (open addressing, linear probing, removal by shifting
// back), for the read-ahead's tables that every worker and the walk touch under a lock for each
// folder: a look-up reads one or two cache lines where a map of nodes reads a bucket and a
// node, each likely written last by another thread, and an insertion allocates nothing but a
// growth of the array. No iterators: entries are found, made and removed by key, and visited
// or removed by a test of each.
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// K: compared by ==, copied; V: made by default, moved; H: hashes a K.
template <class K, class V, class H>
class FlatMap {
  public:
    std::size_t Size() const { return size_; }

    V* Find(const K& key) {
        const std::size_t at = IndexOf(key);
        return at == kNowhere ? nullptr : &slots_[at].Value;
    }
    const V* Find(const K& key) const {
        const std::size_t at = IndexOf(key);
        return at == kNowhere ? nullptr : &slots_[at].Value;
    }
    // The value of `key`, a new default one when there was none (`made` says so).
    V& Emplace(const K& key, bool& made);
    // Removes the entry of `key`; false when there is none.
    bool Erase(const K& key);
    // Removes every entry for which `test(key, value)` is true; calls it once for each entry.
    template <class Test>
    void EraseIf(Test&& test);
    // Calls `visit(key, value)` for each entry.
    template <class Visit>
    void ForEach(Visit&& visit);
    void Swap(FlatMap& other) noexcept;
    // The array's memory for each entry, about: it is between three eighths and three
    // quarters full once it has grown.
    static constexpr std::size_t BytesPerEntry() { return 2 * sizeof(Slot); }

  private:
    struct Slot {
        K Key{};
        V Value{};
        bool Used = false;
    };
    static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
    static constexpr std::size_t kFirstSlots = 16;

    // Fibonacci hashing spreads keys whose hashes differ only in their low or high bits.
    std::size_t Home(const K& key) const {
        return static_cast<std::size_t>(
            (static_cast<std::uint64_t>(H()(key)) * 0x9E3779B97F4A7C15u) >> shift_);
    }
    std::size_t IndexOf(const K& key) const;
    // Empties the slot `at`, moving back the entries after it that would no longer be found.
    void RemoveAt(std::size_t at);
    void Grow();

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
    std::size_t size_ = 0;
};

template <class K, class V, class H>
std::size_t FlatMap<K, V, H>::IndexOf(const K& key) const {
    if (size_ == 0) return kNowhere;
    for (std::size_t at = Home(key);; at = (at + 1) & mask_) {
        const Slot& slot = slots_[at];
        if (!slot.Used) return kNowhere;
        if (slot.Key == key) return at;
    }
}

template <class K, class V, class H>
V& FlatMap<K, V, H>::Emplace(const K& key, bool& made) {
    // At most three quarters full: a miss ends within a few slots.
    if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
    for (std::size_t at = Home(key);; at = (at + 1) & mask_) {
        Slot& slot = slots_[at];
        if (!slot.Used) {
            slot.Key = key;
            slot.Used = true;
            ++size_;
            made = true;
            return slot.Value;
        }
        if (slot.Key == key) {
            made = false;
            return slot.Value;
        }
    }
}

template <class K, class V, class H>
bool FlatMap<K, V, H>::Erase(const K& key) {
    const std::size_t at = IndexOf(key);
    if (at == kNowhere) return false;
    RemoveAt(at);
    return true;
}

template <class K, class V, class H>
void FlatMap<K, V, H>::RemoveAt(std::size_t at) {
    std::size_t hole = at;
    for (std::size_t next = (hole + 1) & mask_; slots_[next].Used; next = (next + 1) & mask_) {
        // The entry at `next` moves into the hole unless its home lies cyclically in
        // (hole, next]: then the hole does not cut it off from its home.
        const std::size_t home = Home(slots_[next].Key);
        const bool staysFound =
            hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (staysFound) continue;
        slots_[hole].Key = slots_[next].Key;
        slots_[hole].Value = std::move(slots_[next].Value);
        hole = next;
    }
    slots_[hole] = Slot();
    --size_;
}

template <class K, class V, class H>
template <class Test>
void FlatMap<K, V, H>::EraseIf(Test&& test) {
    if (size_ == 0) return;
    // From just past an empty slot on, no run of entries wraps past the start, so an entry
    // moved back by a removal comes from a slot not yet looked at, into the one looked at.
    std::size_t start = 0;
    while (slots_[start].Used) ++start;
    for (std::size_t step = 1; step <= slots_.size();) {
        const std::size_t at = (start + step) & mask_;
        Slot& slot = slots_[at];
        if (slot.Used && test(std::as_const(slot.Key), slot.Value)) {
            RemoveAt(at);  // the slot may hold a later entry now: looked at again
        } else {
            ++step;
        }
    }
}

template <class K, class V, class H>
template <class Visit>
void FlatMap<K, V, H>::ForEach(Visit&& visit) {
    for (Slot& slot : slots_) {
        if (slot.Used) visit(std::as_const(slot.Key), slot.Value);
    }
}

template <class K, class V, class H>
void FlatMap<K, V, H>::Swap(FlatMap& other) noexcept {
    slots_.swap(other.slots_);
    std::swap(mask_, other.mask_);
    std::swap(shift_, other.shift_);
    std::swap(size_, other.size_);
}

template <class K, class V, class H>
void FlatMap<K, V, H>::Grow() {
    std::vector<Slot> old(slots_.empty() ? kFirstSlots : slots_.size() * 2);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    shift_ = 64;
    for (std::size_t count = slots_.size(); count > 1; count /= 2) --shift_;
    for (Slot& slot : old) {
        if (!slot.Used) continue;
        std::size_t at = Home(slot.Key);
        while (slots_[at].Used) at = (at + 1) & mask_;
        slots_[at].Key = slot.Key;
        slots_[at].Value = std::move(slot.Value);
        slots_[at].Used = true;
    }
}
