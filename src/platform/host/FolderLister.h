// Builds the entries a directory search returns from one open host folder: a listing by
// wildcard pattern in the listing order, or the lookup of a single name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DirectoryReader.h"
#include "DosTime.h"
#include "MountTable.h"
#include "platform/FileSystem.h"

// One entry of a search, with the key of its place in the listing order.
struct ListedEntry {
    std::string Key;
    TSearchRec Rec;
};

// The entries of one search and the order in which it gives them: sorting moves indices, not
// entries.
struct Listing {
    std::vector<ListedEntry> Entries;
    std::vector<std::uint32_t> Order;

    void Clear() {
        Entries.clear();
        Order.clear();
    }
    // A new last entry, filled in place; DropLast takes it back.
    ListedEntry& Emplace() {
        Order.push_back(static_cast<std::uint32_t>(Entries.size()));
        return Entries.emplace_back();
    }
    void DropLast() {
        Order.pop_back();
        Entries.pop_back();
    }
    void Add(ListedEntry entry) { Emplace() = std::move(entry); }
    std::size_t Size() const { return Order.size(); }
    ListedEntry& operator[](std::size_t position) { return Entries[Order[position]]; }
    const ListedEntry& operator[](std::size_t position) const { return Entries[Order[position]]; }
};

// The open folder a search lists, and what is known of it.
struct SearchedFolder {
    int Fd = -1;
    bool DriveRoot = false;
    std::uint64_t Volume = 0;  // of the drive: a folder is only ever opened on its own drive
    std::string HostPath;      // for the mount-point rule of a Kind search
    // The records of the folder itself and of its parent when the search that listed the
    // parent still holds them; else they are asked of the host.
    const TSearchRec* Self = nullptr;
    const TSearchRec* Parent = nullptr;
};

class FolderLister {
  public:
    FolderLister(DirectoryReader& reader, const MountTable& mounts);

    // The entries of `folder` that match the wildcard `pattern` and pass `mask`: "." and ".."
    // first (not in a drive root), then by key and name. Returns 0 or the errno of the read.
    int List(const SearchedFolder& folder, std::string_view pattern, std::int32_t mask,
             SearchDetail detail, Listing& listing);

    // The entry named `name` (exact name first, then without regard to case), if it passes
    // `mask`.
    void Lookup(const SearchedFolder& folder, std::string_view name, std::int32_t mask,
                SearchDetail detail, Listing& listing);

    // True when a listing by `pattern` and `mask` holds every entry of its folder.
    static bool TakesEverything(std::string_view pattern, std::int32_t mask);
    // The entries of `complete`, a listing that holds every entry, that a listing by `pattern`
    // and `mask` holds, in the same order.
    static void Select(const Listing& complete, std::string_view pattern, std::int32_t mask,
                       Listing& listing);

  private:
    // Fills `rec` but its name from statx of `hostName` in the folder (Full detail); false,
    // with errno set, when that fails.
    bool StatEntry(const SearchedFolder& folder, const char* hostName, int flags, TSearchRec& rec);
    // Fills the attributes from the listing's file type alone (Kind detail); false when the
    // entry is gone.
    bool KindOfEntry(const SearchedFolder& folder, std::string_view hostName, unsigned char type,
                     bool mountsBelow, TSearchRec& rec) const;
    void AddDots(const SearchedFolder& folder, std::string_view pattern, std::int32_t mask,
                 SearchDetail detail, Listing& listing);

    DirectoryReader& reader_;
    const MountTable& mounts_;
    DosTimePacker times_;
};
