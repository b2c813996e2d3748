// The names the nested count keeps for the read-ahead: each folder's taken once, within a room
// that refuses what passes it, and none kept by a count begun before the names were let go.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/host/reader/CountedNames.h"

namespace {

CountedNames::Names NamesOf(std::uint64_t inode, const std::vector<std::string>& names) {
    CountedNames::Names kept{{7, inode}, {1000, static_cast<long>(inode)}, {}};
    for (const std::string& name : names) kept.Add(name);
    return kept;
}

std::vector<std::string> Listed(const CountedNames::Names& names) {
    std::vector<std::string> listed;
    names.ForEach([&](std::string_view name) { listed.emplace_back(name); });
    return listed;
}

// Steps on one store, with the folders kept and the room taken after each.
TEST(CountedNamesTest, NamesAreTakenOnceWithinTheirRoom) {
    const std::size_t one = [] {
        CountedNames probe(1u << 20);
        probe.Keep(NamesOf(1, {"a", "b"}), probe.Generation());
        return probe.Bytes();
    }();
    ASSERT_GT(one, 0u);
    CountedNames names(3 * one);
    enum class Step { Keep, KeepBeforeForget, Take, Forget };
    struct Case {
        const char* Name;
        Step Do;
        bool Done;  // kept, or found
        std::uint64_t Inode;
        std::size_t Count;
        std::size_t Bytes;
    };
    using enum Step;
    const Case cases[] = {
        {"kept", Keep, true, 1, 1, one},
        {"another kept", Keep, true, 2, 2, 2 * one},
        {"the same folder again replaces it", Keep, true, 2, 2, 2 * one},
        {"the room's last", Keep, true, 3, 3, 3 * one},
        {"past the room: refused", Keep, false, 4, 3, 3 * one},
        {"taken", Take, true, 2, 2, 2 * one},
        {"taken once only", Take, false, 2, 2, 2 * one},
        {"never kept", Take, false, 4, 2, 2 * one},
        {"room again", Keep, true, 4, 3, 3 * one},
        {"let go", Forget, true, 0, 0, 0},
        {"gone", Take, false, 1, 0, 0},
        {"read by a count begun before: refused", KeepBeforeForget, false, 5, 0, 0},
        {"read by a count begun since", Keep, true, 5, 1, one},
    };
    std::uint64_t before = names.Generation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        switch (c.Do) {
            case Keep:
                EXPECT_EQ(names.Keep(NamesOf(c.Inode, {"a", "b"}), names.Generation()), c.Done);
                break;
            case KeepBeforeForget:
                EXPECT_EQ(names.Keep(NamesOf(c.Inode, {"a", "b"}), before), c.Done);
                break;
            case Take: {
                const std::optional<CountedNames::Names> taken = names.Take({7, c.Inode});
                EXPECT_EQ(taken.has_value(), c.Done);
                if (taken) {
                    EXPECT_EQ(taken->Id, (FolderId{7, c.Inode}));
                    EXPECT_EQ(taken->ReadStart.tv_nsec, static_cast<long>(c.Inode));
                    EXPECT_EQ(Listed(*taken), (std::vector<std::string>{"a", "b"}));
                }
                break;
            }
            case Forget:
                before = names.Generation();
                names.Forget();
                break;
        }
        EXPECT_EQ(names.Count(), c.Count);
        EXPECT_EQ(names.Bytes(), c.Bytes);
        EXPECT_EQ(names.HasRoom(), c.Bytes < 3 * one);
    }
}

// Names hold any bytes but NUL, in the order added, the empty folder's none.
TEST(CountedNamesTest, NamesComeBackAsAdded) {
    for (const std::vector<std::string>& listed :
         {std::vector<std::string>{}, {"x"}, {"\xff\x01", " ", "a b", std::string(255, 'n')}}) {
        EXPECT_EQ(Listed(NamesOf(1, listed)), listed);
    }
}

}  // namespace
