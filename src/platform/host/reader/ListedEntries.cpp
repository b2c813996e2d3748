#include "ListedEntries.h"

#include <limits>

void ListedEntries::Fill(std::size_t at, TSearchRec& rec) const {
    const Record& record = records_[at];
    rec.Name.assign(Name(at));
    rec.Attr = record.Attr;
    rec.Size = record.Size;
    rec.Time = record.Time;
    rec.Usage = {record.Allocated, 0, 0, 1};
    if (record.Linked != 0) {
        const Identity& identity = linked_[record.Linked - 1];
        rec.Usage.Inode = identity.Inode;
        rec.Usage.Device = identity.Device;
        rec.Usage.Links = identity.Links;
    }
}

std::size_t ListedEntries::HeapBytes() const {
    std::size_t bytes =
        records_.capacity() * sizeof(Record) + linked_.capacity() * sizeof(Identity);
    if (names_.capacity() >= sizeof(std::string)) bytes += names_.capacity() + 1;
    return bytes;
}

void ListedEntries::Clear(bool release) {
    records_.clear();
    names_.clear();
    linked_.clear();
    attrs_ = 0;
    if (!release) return;
    // Swapped, not assigned: a string assigned an empty one keeps its room.
    std::vector<Record>().swap(records_);
    std::string().swap(names_);
    std::vector<Identity>().swap(linked_);
}

void ListedEntries::Reserve(std::size_t count, std::size_t nameBytes) {
    records_.reserve(count);
    names_.reserve(nameBytes);
}

bool ListedEntries::Add(const TSearchRec& rec) {
    if (rec.Name.size() > std::numeric_limits<std::uint16_t>::max() ||
        names_.size() + rec.Name.size() > std::numeric_limits<std::uint32_t>::max() ||
        linked_.size() == std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    Record& record = records_.emplace_back();
    record.Size = rec.Size;
    record.Allocated = rec.Usage.Allocated;
    record.Time = rec.Time;
    record.NameAt = static_cast<std::uint32_t>(names_.size());
    record.NameSize = static_cast<std::uint16_t>(rec.Name.size());
    record.Attr = static_cast<std::uint16_t>(rec.Attr);
    attrs_ |= record.Attr;
    names_ += rec.Name;
    if (rec.Usage.Links != 1) {
        linked_.push_back({rec.Usage.Inode, rec.Usage.Device, rec.Usage.Links});
        record.Linked = static_cast<std::uint32_t>(linked_.size());
    }
    return true;
}

void ListedEntries::Reorder(std::vector<std::uint32_t>& order) {
    // Each cycle of the order moves along once; a place done names itself.
    for (std::uint32_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        const Record first = records_[start];
        std::uint32_t at = start;
        while (order[at] != start) {
            const std::uint32_t from = order[at];
            records_[at] = records_[from];
            order[at] = at;
            at = from;
        }
        records_[at] = first;
        order[at] = at;
    }
}
