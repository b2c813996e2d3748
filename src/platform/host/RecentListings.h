// Complete listings by kind of the folders read lately, each kept as one compact text and found
// again by the folder's identity on its mount, so that a walk that lists a tree soon after
// another walk listed it (a count of the folders below one, then the scan of the same tree)
// reads each folder from disk once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

#include "FolderLister.h"

// Why reusing them is sound: a listing is given back only for the same folder (mount and
// inode), and only while both its modification and its status-change times lie well before
// the listing was read. Adding, removing or renaming an entry moves both; a folder made anew
// in the place of one removed, even with the inode number of the old one, was stamped when
// it was made.
class RecentListings {
  public:
    static constexpr std::size_t kDefaultBudgetBytes = 8u << 20;
    // The listings are kept in chunks of this size, and each counts its place in a map.
    static constexpr std::size_t kChunkBytes = 1u << 20;
    static constexpr std::size_t kOverheadBytes = 64;

    explicit RecentListings(std::size_t budgetBytes = kDefaultBudgetBytes)
        : budgetBytes_(budgetBytes) {}

    // Keeps a copy of `listing`, every entry by kind of the open folder `fd`, read from
    // `readStart` on; nothing is kept once the copies would pass the budget.
    void Keep(int fd, const Listing& listing, const timespec& readStart);
    // Moves the copy kept of the open folder `fd` into `listing`, in its order but without
    // keys, when it still holds what the folder holds, with the time its read began. False
    // otherwise; either way no copy of that folder stays.
    bool Take(int fd, Listing& listing, timespec& readStart);
    void Clear();

  private:
    // The mount, not only the device: a folder bound to a second place is a drive's root
    // there, or has other mount points below it, and so lists otherwise.
    struct FolderId {
        std::uint64_t Volume;
        std::uint64_t Inode;
        bool operator==(const FolderId&) const = default;
    };
    struct FolderIdHash {
        std::size_t operator()(const FolderId& id) const {
            return std::hash<std::uint64_t>()(id.Inode ^ (id.Volume << 40));
        }
    };
    // Listings live in chunks of about a megabyte, one after another; a chunk goes once every
    // listing in it was taken, so the memory of a walk's listings is given back as a second
    // walk takes them, in much the order they were kept.
    struct Chunk {
        std::string Text;          // per entry: its attributes, the length of its name, the name
        std::size_t Listings = 0;  // kept in it and not taken yet
    };
    struct KeptListing {
        std::size_t Chunk;
        std::size_t Offset;
        std::size_t Size;
        timespec ReadStart;
    };

    bool LastChunkHolds(std::size_t size) const;
    // Room for `size` bytes at the end of the last chunk, or a new chunk for them.
    Chunk& ChunkFor(std::size_t size);
    void Release(const KeptListing& kept);

    std::unordered_map<FolderId, KeptListing, FolderIdHash> kept_;
    std::vector<Chunk> chunks_;
    std::size_t bytes_ = 0;
    std::size_t budgetBytes_;
};
