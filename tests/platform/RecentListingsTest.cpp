// Listings kept for a folder read again soon: given back once, for the same folder only, and
// only while its time stamps lie well before the read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/host/RecentListings.h"
#include "platform/host/UniqueFd.h"
#include "support/TempFolder.h"

namespace {

class RecentListingsTest : public ::testing::Test {
  protected:
    RecentListingsTest() {
        temp_.AddFolder("a");
        temp_.AddFolder("b");
    }
    UniqueFd Open(const std::string& folder) const {
        return UniqueFd(::open(temp_.Make(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    // A read that began `seconds` after the folder's status last changed.
    timespec ReadAfterChange(const std::string& folder, double seconds) const {
        struct statx st {};
        EXPECT_EQ(::statx(AT_FDCWD, temp_.Make(folder).c_str(), 0, STATX_CTIME, &st), 0);
        const auto nanoseconds = static_cast<long long>(seconds * 1e9) + st.stx_ctime.tv_nsec;
        return {static_cast<time_t>(st.stx_ctime.tv_sec + nanoseconds / 1'000'000'000),
                static_cast<long>(nanoseconds % 1'000'000'000)};
    }
    // Not what the folder holds: a listing given back can only be the one kept.
    static Listing Made() {
        Listing listing;
        for (const char* name : {".", "..", "x", "\xEF\x80\x80y"}) {
            ListedEntry& entry = listing.Emplace();
            entry.Rec.Name = name;
            entry.Rec.Attr = name[0] == '.' ? 16 : 32 | 1024;
        }
        return listing;
    }
    static std::vector<std::pair<std::string, int>> Entries(const Listing& listing) {
        std::vector<std::pair<std::string, int>> entries;
        for (std::size_t i = 0; i < listing.Size(); ++i) {
            entries.emplace_back(listing[i].Rec.Name, listing[i].Rec.Attr);
        }
        return entries;
    }

    TempFolder temp_;
};

TEST_F(RecentListingsTest, GivenBackOnceForTheSameFolder) {
    RecentListings recent;
    const timespec readStart = ReadAfterChange("a", 3);
    recent.Keep(Open("a").Get(), Made(), readStart);

    Listing listing;
    timespec taken{};
    EXPECT_FALSE(recent.Take(Open("b").Get(), listing, taken));
    ASSERT_TRUE(recent.Take(Open("a").Get(), listing, taken));
    EXPECT_EQ(Entries(listing), Entries(Made()));
    EXPECT_EQ(taken.tv_sec, readStart.tv_sec);
    EXPECT_EQ(taken.tv_nsec, readStart.tv_nsec);
    EXPECT_FALSE(recent.Take(Open("a").Get(), listing, taken));
}

// A folder changed after the read; also one changed too shortly before it, which a file
// system that stamps coarsely could not tell from one changed after it.
TEST_F(RecentListingsTest, NotGivenBackForAFolderChangedLately) {
    RecentListings recent;
    Listing listing;
    timespec taken{};

    recent.Keep(Open("a").Get(), Made(), ReadAfterChange("a", 1));
    EXPECT_FALSE(recent.Take(Open("a").Get(), listing, taken));

    // Added to, then set back an hour: the modification time says nothing changed, the
    // status-change time tells.
    recent.Keep(Open("a").Get(), Made(), ReadAfterChange("a", 2.2));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    temp_.AddFile("a/new");
    const timespec old{std::time(nullptr) - 3600, 0};
    const timespec times[2] = {old, old};
    ASSERT_EQ(::utimensat(AT_FDCWD, temp_.Make("a").c_str(), times, 0), 0);
    EXPECT_FALSE(recent.Take(Open("a").Get(), listing, taken));
}

TEST_F(RecentListingsTest, FolderRemovedWhileOpen) {
    RecentListings recent;
    const UniqueFd a = Open("a");
    recent.Keep(a.Get(), Made(), ReadAfterChange("a", 3));
    ASSERT_EQ(::rmdir(temp_.Make("a").c_str()), 0);
    Listing listing;
    timespec taken{};
    EXPECT_FALSE(recent.Take(a.Get(), listing, taken));
}

// Megabytes of listings, kept in many chunks and given back in the order of a second walk.
TEST_F(RecentListingsTest, ManyListingsAcrossChunks) {
    RecentListings recent;
    const auto listingOf = [](int folder) {
        Listing listing;
        for (int i = 0; i < 4; ++i) {
            ListedEntry& entry = listing.Emplace();
            entry.Rec.Name = std::to_string(folder) + std::string(200, static_cast<char>('a' + i));
            entry.Rec.Attr = 32;
        }
        return listing;
    };
    constexpr int kFolders = 3000;  // about 2.5 MB
    for (int folder = 0; folder < kFolders; ++folder) {
        const std::string name = "f" + std::to_string(folder);
        temp_.AddFolder(name);
        recent.Keep(Open(name).Get(), listingOf(folder), ReadAfterChange(name, 3));
    }
    for (int folder = 0; folder < kFolders; ++folder) {
        Listing listing;
        timespec taken{};
        ASSERT_TRUE(recent.Take(Open("f" + std::to_string(folder)).Get(), listing, taken));
        ASSERT_EQ(Entries(listing), Entries(listingOf(folder)));
    }
}

TEST_F(RecentListingsTest, NothingKeptPastTheBudget) {
    // Room for one chunk and one listing's place in the map.
    RecentListings small(RecentListings::kChunkBytes + RecentListings::kOverheadBytes);
    small.Keep(Open("a").Get(), Made(), ReadAfterChange("a", 3));
    small.Keep(Open("b").Get(), Made(), ReadAfterChange("b", 3));
    Listing listing;
    timespec taken{};
    EXPECT_TRUE(small.Take(Open("a").Get(), listing, taken));
    EXPECT_FALSE(small.Take(Open("b").Get(), listing, taken));

    small.Keep(Open("b").Get(), Made(), ReadAfterChange("b", 3));
    small.Clear();
    EXPECT_FALSE(small.Take(Open("b").Get(), listing, taken));
}

}  // namespace
