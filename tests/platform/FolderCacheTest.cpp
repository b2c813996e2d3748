// The folder cache's budget of listings taken: past it the ones taken longest ago go, but never
// the one taken last, which the walk's visit of its folder holds anyway; a folder far wider than
// the budget (a count of its entries, then the walk of them) is read once.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/host/FolderCache.h"

namespace {

constexpr std::uint64_t kVolume = 7;

SharedListing ListingOf(std::uint64_t inode, std::size_t entries) {
    auto listing = std::make_shared<FolderListing>();
    listing->Id = {kVolume, inode};
    listing->Detail = SearchDetail::Full;
    listing->ReadStart = {1000, 0};
    listing->Entries.resize(entries);
    return listing;
}

// Whether the cache still gives the listing of the unchanged folder `inode`.
bool Gives(FolderCache& cache, std::uint64_t inode) {
    FolderState now;
    now.Id = {kVolume, inode};
    now.Modified.tv_sec = 10;
    now.Changed = now.Modified;
    bool first = false;
    return cache.Take(now, SearchDetail::Full, true, first) != nullptr;
}

TEST(FolderCacheTest, TakenListingsPastTheBudgetGoOldestFirstButNeverTheLast) {
    FolderCache cache(ReuseRule(0, [] { return timespec{1000, 0}; }), std::size_t{64} << 10);
    cache.Keep(ListingOf(1, 100));
    cache.Keep(ListingOf(2, 100));
    EXPECT_TRUE(Gives(cache, 1));
    EXPECT_TRUE(Gives(cache, 2));

    // Alone ten times the budget.
    cache.Keep(ListingOf(3, 10'000));
    EXPECT_FALSE(Gives(cache, 1));
    EXPECT_FALSE(Gives(cache, 2));
    EXPECT_TRUE(Gives(cache, 3)) << "the listing taken last stays";

    cache.Keep(ListingOf(4, 100));
    EXPECT_FALSE(Gives(cache, 3));
    EXPECT_TRUE(Gives(cache, 4));
}

}  // namespace
