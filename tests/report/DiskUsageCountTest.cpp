#include <gtest/gtest.h>

#include <vector>

#include "report/DiskUsageCount.h"

namespace {

struct Case {
    FileUsage Usage;
    std::uint64_t Once;   // what it adds when each file counts once
    std::uint64_t Every;  // when every name counts
};

// Each line is met in turn by one count: counting each file once, a file of several names adds
// its blocks at the first name only, one of a single name every time (its number may be reused
// after a removal), and the same inode number on another device is another file. A new count
// forgets the files met.
TEST(DiskUsageCountTest, AFileOfSeveralNamesAddsItsBlocksOnce) {
    const std::vector<Case> cases = {
        {{4096, 10, 1, 1}, 4096, 4096}, {{4096, 10, 1, 1}, 4096, 4096},
        {{8192, 11, 1, 2}, 8192, 8192}, {{8192, 11, 1, 2}, 0, 8192},
        {{8192, 11, 2, 2}, 8192, 8192}, {{0, 12, 1, 3}, 0, 0},
        {{1024, 13, 1, 1}, 1024, 1024}, {{8192, 11, 1, 2}, 0, 8192},
    };
    for (const bool once : {true, false}) {
        DiskUsageCount count;
        for (int round = 0; round < 2; ++round) {
            count.Begin(once);
            for (std::size_t i = 0; i < cases.size(); ++i) {
                SCOPED_TRACE(testing::Message() << once << " " << round << " " << i);
                EXPECT_EQ(count.Add(cases[i].Usage), once ? cases[i].Once : cases[i].Every);
            }
        }
    }
}

}  // namespace
