// The entries of one folder's listing, compact, since a listing holds one per entry and a
// folder may hold hundreds of thousands: a fixed record of 32 bytes each, the names end to end
// in one text, and the identity of an entry of several names apart (most files have one name
// and need none).
#pragma once

#ifndef BRACKENFELL_HOST_READER
#error "a header of the host's reader room: only what links platform_host_reader may include it"
#endif

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SearchRec.h"

class ListedEntries {
  public:
    std::size_t Count() const { return records_.size(); }
    bool Empty() const { return records_.empty(); }
    std::string_view Name(std::size_t at) const {
        return std::string_view(names_).substr(records_[at].NameAt, records_[at].NameSize);
    }
    std::int32_t Attr(std::size_t at) const { return records_[at].Attr; }
    // Every attribute some entry has.
    std::int32_t Attrs() const { return attrs_; }
    // The search record of the entry at `at`, all but its handle.
    void Fill(std::size_t at, TSearchRec& rec) const;
    // The memory it takes beyond its own size.
    std::size_t HeapBytes() const;

    // Lets every entry go; `release` gives back their room too, else it is kept for more.
    void Clear(bool release);
    // Room for `count` entries whose names take `nameBytes`.
    void Reserve(std::size_t count, std::size_t nameBytes);
    // Adds the entry `rec` (its handle aside) last; false when the names would pass the
    // 4 GiB the record's place in the text can name.
    bool Add(const TSearchRec& rec);
    // Puts the entries into the order `order` gives: place i takes the entry that was at
    // order[i]. Leaves `order` naming each place itself.
    void Reorder(std::vector<std::uint32_t>& order);

  private:
    struct Record {
        std::int64_t Size = 0;
        std::uint64_t Allocated = 0;
        std::int32_t Time = 0;
        std::uint32_t NameAt = 0;
        std::uint32_t Linked = 0;  // 1 + its place in linked_, or 0 for an entry of one name
        std::uint16_t NameSize = 0;
        std::uint16_t Attr = 0;
    };
    static_assert(sizeof(Record) == 32);
    static_assert(faAnyFile <= 0xFFFF && faReparsePoint <= 0xFFFF);
    struct Identity {
        std::uint64_t Inode = 0;
        std::uint32_t Device = 0;
        std::uint32_t Links = 0;
    };

    std::vector<Record> records_;
    std::string names_;
    std::vector<Identity> linked_;
    std::int32_t attrs_ = 0;
};
