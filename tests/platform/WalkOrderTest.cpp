// The order of the folders waiting to be read ahead is the walk's: depth first in listing
// order below each listing the walk scheduled, whatever order the workers read them in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/reader/WalkOrder.h"

namespace {

// A tree of folders named by their path of indices: "1.0" is the first sub-folder of the
// second sub-folder of the listing scheduled.
struct Folder {
    std::string Name;
    WalkPlace At;
};

// Every folder of a tree `fanout` wide and `depth` deep below a listing the walk scheduled,
// each folder's sub-folders made once it is "read", the last folders read first.
std::vector<Folder> ReadBackwards(std::size_t fanout, std::size_t depth) {
    std::vector<Folder> waiting;
    for (std::size_t i = 0; i < fanout; ++i) {
        waiting.push_back({std::to_string(i), WalkPlace::OfScheduled(3, 1, i, fanout)});
    }
    std::vector<Folder> read;
    while (!waiting.empty()) {
        Folder folder = std::move(waiting.back());
        waiting.pop_back();
        if (static_cast<std::size_t>(std::count(folder.Name.begin(), folder.Name.end(), '.')) + 1 <
            depth) {
            for (std::size_t i = 0; i < fanout; ++i) {
                waiting.push_back(
                    {folder.Name + "." + std::to_string(i), folder.At.Below(i, fanout)});
            }
        }
        read.push_back(std::move(folder));
    }
    return read;
}

// A folder and its sub-folders never wait at one time: only folders of which neither lies
// below the other are compared.
TEST(WalkOrderTest, FoldersReadInAnyOrderSortIntoTheWalksOrder) {
    const std::vector<Folder> folders = ReadBackwards(3, 4);
    ASSERT_EQ(folders.size(), 3u + 9u + 27u + 81u);
    const auto below = [](const Folder& a, const Folder& b) {
        return a.Name.starts_with(b.Name + ".");
    };
    for (const Folder& a : folders) {
        for (const Folder& b : folders) {
            if (&a == &b || below(a, b) || below(b, a)) continue;
            // Depth first in listing order is the names' own order here.
            EXPECT_EQ(a.At < b.At, a.Name < b.Name) << a.Name << " against " << b.Name;
        }
    }
}

TEST(WalkOrderTest, DeeperAndLaterListingsComeFirst) {
    const WalkPlace shallow = WalkPlace::OfScheduled(2, 7, 0, 1);
    const WalkPlace deep = WalkPlace::OfScheduled(5, 1, 9, 10);
    const WalkPlace deepLater = WalkPlace::OfScheduled(5, 2, 9, 10);
    EXPECT_LT(deep, shallow) << "the walk is inside the deeper listing";
    EXPECT_LT(deepLater, deep) << "the walk has left the earlier one";
    // A folder far below a listing still comes before the next listing's folders.
    WalkPlace below = deep;
    for (int level = 0; level < 1000; ++level) below = below.Below(level % 2, 2);
    EXPECT_LT(below, shallow);
    EXPECT_LT(deepLater, below);
}

// A chain of single folders keeps its whole range: a sibling of its top still comes after
// everything below it, however deep.
TEST(WalkOrderTest, ChainsOfSingleFoldersUseNoRange) {
    WalkPlace chain = WalkPlace::OfScheduled(0, 1, 0, 2);
    const WalkPlace sibling = WalkPlace::OfScheduled(0, 1, 1, 2);
    for (int level = 0; level < 20000; ++level) chain = chain.Below(0, 1);
    const WalkPlace bottomLast = chain.Below(1, 2);
    EXPECT_LT(chain.Below(0, 2), bottomLast);
    EXPECT_LT(bottomLast, sibling);
}

}  // namespace
