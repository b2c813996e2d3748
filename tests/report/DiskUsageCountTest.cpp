#include <gtest/gtest.h>

#include <vector>

#include "report/DiskUsageCount.h"

namespace {

struct Case {
    FileUsage Usage;
    std::uint64_t Adds;
};

// Each line is met in turn by one count: a file of several names adds its blocks at the first
// name only, one of a single name every time (its number may be reused after a removal), and
// the same inode number on another device is another file.
TEST(DiskUsageCountTest, AFileOfSeveralNamesAddsItsBlocksOnce) {
    const std::vector<Case> cases = {
        {{4096, 1, 10, 1}, 4096}, {{4096, 1, 10, 1}, 4096}, {{8192, 1, 11, 2}, 8192},
        {{8192, 1, 11, 2}, 0},    {{8192, 2, 11, 2}, 8192}, {{0, 1, 12, 3}, 0},
        {{1024, 1, 13, 1}, 1024}, {{8192, 1, 11, 2}, 0},
    };
    DiskUsageCount count;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(count.Add(cases[i].Usage), cases[i].Adds);
    }
}

}  // namespace
