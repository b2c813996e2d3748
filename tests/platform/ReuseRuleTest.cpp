// The rule by which a listing is reused, with a slack as the host's: a folder is taken as read
// only when it is the same folder, still named, and both its stamps lie more than the slack
// before the read began.
#include <gtest/gtest.h>

#include "platform/host/reader/ReuseRule.h"

namespace {

constexpr std::int64_t kSlack = 2'000'000'000;  // two seconds
constexpr FolderId kRead{5, 77};
constexpr timespec kReadStart{1000, 500};  // a listing read from here on

statx_timestamp Stamp(std::int64_t sec, std::uint32_t nsec) {
    statx_timestamp stamp{};
    stamp.tv_sec = sec;
    stamp.tv_nsec = nsec;
    return stamp;
}

TEST(ReuseRuleTest, AListingHoldsOnlyForTheSameFolderStampedWellBeforeTheRead) {
    const ReuseRule rule(kSlack, [] { return kReadStart; });
    const statx_timestamp old = Stamp(900, 0);
    struct Case {
        const char* Name;
        FolderState Now;
        bool Holds;
    };
    const Case cases[] = {
        {"unchanged since long before", {kRead, false, old, old}, true},
        {"modified a nanosecond past the read less the slack",
         {kRead, false, Stamp(998, 501), old},
         false},
        {"modified exactly at the read less the slack",
         {kRead, false, Stamp(998, 500), old},
         false},
        {"modified a nanosecond before the read less the slack",
         {kRead, false, Stamp(998, 499), old},
         true},
        {"status changed exactly at the read less the slack",
         {kRead, false, old, Stamp(998, 500)},
         false},
        {"status changed after the read", {kRead, false, old, Stamp(1001, 0)}, false},
        {"removed", {kRead, true, old, old}, false},
        {"another inode", {{5, 78}, false, old, old}, false},
        {"the same inode on another mount", {{6, 77}, false, old, old}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(rule.Holds(kRead, rule.Now(), c.Now), c.Holds);
    }
}

}  // namespace
