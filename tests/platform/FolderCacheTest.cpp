// The folder cache's accounting of listings read ahead and taken, and its budget of listings taken:
// past it the ones taken longest ago go, but never the one taken last, which the walk's visit of
// its folder holds anyway; a folder far wider than the budget (a count of its entries, then the
// walk of them) is read once.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "platform/host/reader/FolderCache.h"

namespace {

constexpr std::uint64_t kVolume = 7;

SharedListing ListingOf(std::uint64_t inode, std::size_t entries) {
    auto listing = std::make_shared<FolderListing>();
    listing->Id = {kVolume, inode};
    listing->Detail = SearchDetail::Full;
    listing->ReadStart = {1000, 0};
    TSearchRec rec;
    rec.Name = "entry";
    listing->Entries.Reserve(entries, entries * rec.Name.size());
    for (std::size_t i = 0; i < entries; ++i) listing->Entries.Add(rec);
    return listing;
}

// Whether the cache still gives the listing of the unchanged folder `inode`; `open` gets the
// descriptor it hands over.
bool Gives(FolderCache& cache, std::uint64_t inode, UniqueFd& open) {
    FolderState now;
    now.Id = {kVolume, inode};
    now.Modified.tv_sec = 10;
    now.Changed = now.Modified;
    bool first = false;
    return cache.Take(now, SearchDetail::Full, true, first, open) != nullptr;
}

bool Gives(FolderCache& cache, std::uint64_t inode) {
    UniqueFd open;
    return Gives(cache, inode, open);
}

UniqueFd SomeDescriptor() {
    return UniqueFd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

TEST(FolderCacheTest, TakenListingsPastTheBudgetGoOldestFirstButNeverTheLast) {
    FolderCache cache(ReuseRule(0, [] { return timespec{1000, 0}; }), std::size_t{64} << 10);
    cache.Keep(ListingOf(1, 100));
    cache.Keep(ListingOf(2, 100));
    EXPECT_TRUE(Gives(cache, 1));
    EXPECT_TRUE(Gives(cache, 2));

    // Alone ten times the budget.
    cache.Keep(ListingOf(3, 20'000));
    EXPECT_FALSE(Gives(cache, 1));
    EXPECT_FALSE(Gives(cache, 2));
    EXPECT_TRUE(Gives(cache, 3)) << "the listing taken last stays";

    cache.Keep(ListingOf(4, 100));
    EXPECT_FALSE(Gives(cache, 3));
    EXPECT_TRUE(Gives(cache, 4));
}

// The memory of listings read ahead and the count of listings after each event: a listing
// counts as ahead until its first taking, a replaced one's bytes go with it, and a keeping
// begun before a dropping is refused.
TEST(FolderCacheTest, BytesAheadAndCountFollowEveryEvent) {
    enum class Event { KeepAhead, KeepStale, Take, Keep, DropAhead, Forget };
    struct Step {
        Event Did;
        std::uint64_t Inode;
        std::size_t Bytes;  // given with a listing read ahead
        std::size_t Ahead;  // after the event
        std::size_t Count;
    };
    using enum Event;
    const Step steps[] = {
        {KeepAhead, 1, 100, 100, 1}, {KeepAhead, 2, 200, 300, 2},
        {Take, 1, 0, 200, 2},        {Take, 1, 0, 200, 2},  // a second taking counts nothing more
        {KeepAhead, 2, 50, 50, 2},                          // replaced, read ahead again
        {Keep, 2, 0, 0, 2},                                 // replaced by the walk's own read
        {KeepAhead, 3, 70, 70, 3},   {DropAhead, 0, 0, 0, 2},  // only what was taken stays
        {KeepStale, 4, 40, 0, 2},                              // begun before the dropping
        {KeepAhead, 4, 40, 40, 3},   {Forget, 0, 0, 0, 0},
        {KeepStale, 5, 60, 0, 0},  // begun before the forgetting
        {KeepAhead, 5, 60, 60, 1},
    };
    FolderCache cache(ReuseRule(0, [] { return timespec{1000, 0}; }));
    std::uint64_t before = cache.Generation();  // of the latest dropping's start
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        switch (step.Did) {
            case KeepAhead:
                EXPECT_TRUE(
                    cache.KeepAhead(ListingOf(step.Inode, 1), step.Bytes, cache.Generation()));
                break;
            case KeepStale:
                EXPECT_FALSE(cache.KeepAhead(ListingOf(step.Inode, 1), step.Bytes, before));
                break;
            case Take:
                EXPECT_TRUE(Gives(cache, step.Inode));
                break;
            case Keep:
                cache.Keep(ListingOf(step.Inode, 1));
                break;
            case DropAhead:
                before = cache.Generation();
                cache.DropAhead();
                break;
            case Forget:
                before = cache.Generation();
                cache.Forget();
                break;
        }
        EXPECT_EQ(cache.AheadBytes(), step.Ahead);
        EXPECT_EQ(cache.Count(), step.Count);
    }
}

// The descriptors kept with listings read ahead, after each event: within their budget, handed
// over once by the first taking, let go of with their listings, and none kept while refused.
TEST(FolderCacheTest, DescriptorsKeptWithListingsFollowEveryEvent) {
    enum class Event { KeepAhead, KeepStale, Take, Refuse, Allow, DropAhead, Forget };
    struct Step {
        Event Did;
        bool Handed;  // a descriptor came with the taking
        std::uint64_t Inode;
        std::size_t Open;  // after the event
    };
    using enum Event;
    const Step steps[] = {
        {KeepAhead, false, 1, 1}, {KeepAhead, false, 2, 2},
        {KeepAhead, false, 3, 2},                            // past the budget of two: it closes
        {Take, true, 1, 1},       {Take, false, 1, 1},       // handed over once
        {Take, false, 3, 1},                                 // kept without one
        {KeepAhead, false, 2, 1},                            // replaced: the old one goes
        {Refuse, false, 0, 0},    {KeepAhead, false, 4, 0},  // none kept while refused
        {Allow, false, 0, 0},     {KeepAhead, false, 5, 1},
        {DropAhead, false, 0, 0}, {KeepStale, false, 6, 0},  // begun before: it closes
        {KeepAhead, false, 6, 1}, {Forget, false, 0, 0},
    };
    ReuseRule rule(0, [] { return timespec{1000, 0}; });
    FolderCache cache(std::move(rule), FolderCache::kDefaultTakenBytes, 2);
    std::uint64_t before = cache.Generation();
    bool refused = false;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        UniqueFd handed;
        refused = (refused || step.Did == Refuse) && step.Did != Allow;
        switch (step.Did) {
            case KeepAhead:
                EXPECT_TRUE(cache.KeepAhead(ListingOf(step.Inode, 1), 10, cache.Generation(),
                                            SomeDescriptor()));
                break;
            case KeepStale:
                EXPECT_FALSE(
                    cache.KeepAhead(ListingOf(step.Inode, 1), 10, before, SomeDescriptor()));
                break;
            case Take:
                EXPECT_TRUE(Gives(cache, step.Inode, handed));
                break;
            case Refuse:
                cache.KeepDescriptors(false);
                break;
            case Allow:
                cache.KeepDescriptors(true);
                break;
            case DropAhead:
                before = cache.Generation();
                cache.DropAhead();
                break;
            case Forget:
                before = cache.Generation();
                cache.Forget();
                break;
        }
        EXPECT_EQ(handed.Valid(), step.Handed);
        EXPECT_EQ(cache.OpenCount(), step.Open);
        EXPECT_EQ(cache.WantsOpen(), step.Open < 2 && !refused);
    }
}

constexpr std::uint64_t kKey = 11;
constexpr FolderId kParent{kVolume, 100};
constexpr std::uint64_t kSearch = 5;

// Keeps a listing of the folder `inode` read ahead at kKey in kParent by the name "a", begun
// once the walk's search kSearch had.
bool KeepRead(FolderCache& cache, std::uint64_t inode, UniqueFd open = {}) {
    FolderState state;
    state.Id = {kVolume, inode};
    state.Size = 4096 + inode;
    return cache.KeepAhead(
        ListingOf(inode, 1), 10, cache.Generation(), std::move(open),
        std::make_unique<const ReadOrigin>(ReadOrigin{kKey, kParent, "a", kSearch, state}));
}

// A listing read ahead is taken by where it was read, without a look at its folder, only by its
// key, in the folder and by the name it was read in, begun once the search the walk trusts
// had, and only once; every other asking leaves it to the walk's look at the folder and the
// rule.
TEST(FolderCacheTest, ListingReadAheadIsTakenByWhereItWasReadOnly) {
    struct Case {
        const char* Name;
        void (*Before)(FolderCache& cache);
        std::uint64_t Key;
        FolderId Parent;
        const char* HostName;
        std::uint64_t Since;  // the first search the walk trusts
        std::uint64_t Gives;  // the inode of the listing taken; 0: none
        bool Known;           // a listing read ahead by the key is kept
        bool RuleGives;       // the folder read first is then taken by the rule
    };
    const auto none = [](FolderCache&) {};
    const Case cases[] = {
        {"where it was read", none, kKey, kParent, "a", kSearch, 1, true, true},
        {"another key", none, 12, kParent, "a", kSearch, 0, false, true},
        {"another folder above", none, kKey, {kVolume, 101}, "a", kSearch, 0, true, true},
        {"another name", none, kKey, kParent, "b", kSearch, 0, true, true},
        {"begun after an earlier search trusted", none, kKey, kParent, "a", 4, 1, true, true},
        {"begun before the search trusted", none, kKey, kParent, "a", 6, 0, true, true},
        {"taken by the rule before", [](FolderCache& cache) { EXPECT_TRUE(Gives(cache, 1)); }, kKey,
         kParent, "a", kSearch, 0, false, true},
        {"read again without where",
         [](FolderCache& cache) {
             EXPECT_TRUE(cache.KeepAhead(ListingOf(1, 1), 10, cache.Generation()));
         },
         kKey, kParent, "a", kSearch, 0, false, true},
        {"another folder read at its path later, the first then taken by the rule",
         [](FolderCache& cache) {
             EXPECT_TRUE(KeepRead(cache, 2));
             EXPECT_TRUE(Gives(cache, 1));
         },
         kKey, kParent, "a", kSearch, 2, true, true},
        {"dropped ahead", [](FolderCache& cache) { cache.DropAhead(); }, kKey, kParent, "a",
         kSearch, 0, false, false},
        {"forgotten", [](FolderCache& cache) { cache.Forget(); }, kKey, kParent, "a", kSearch, 0,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FolderCache cache(ReuseRule(0, [] { return timespec{1000, 0}; }));
        ASSERT_TRUE(KeepRead(cache, 1, SomeDescriptor()));
        c.Before(cache);
        const std::size_t ahead = cache.AheadBytes();
        FolderState state;
        UniqueFd open;
        bool known = false;
        const SharedListing taken =
            cache.TakeReadInSearch(c.Key, c.Parent, c.HostName, c.Since, state, open, known);
        EXPECT_EQ(known, c.Known);
        EXPECT_EQ(taken ? taken->Id.Inode : 0, c.Gives);
        if (taken) {
            EXPECT_EQ(state.Id, taken->Id) << "the folder as the read found it";
            EXPECT_EQ(state.Size, 4096 + c.Gives);
            EXPECT_EQ(open.Valid(), c.Gives == 1) << "its descriptor, where one was kept";
            EXPECT_LT(cache.AheadBytes(), ahead);
            EXPECT_FALSE(
                cache.TakeReadInSearch(c.Key, c.Parent, c.HostName, c.Since, state, open, known))
                << "taken once";
            EXPECT_FALSE(known);
        } else {
            EXPECT_EQ(cache.AheadBytes(), ahead);
        }
        EXPECT_EQ(Gives(cache, 1), c.RuleGives);
    }
}

}  // namespace
