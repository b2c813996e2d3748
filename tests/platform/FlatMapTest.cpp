// The read-ahead's flat map against std::map, over long runs of insertions, look-ups and
// removals, with hashes that spread the keys and with hashes that pile them up on a few slots
// (long runs of entries, runs wrapping past the array's end, removals moving entries back).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include "platform/host/reader/FlatMap.h"

namespace {

// A key that carries its hash, so that each case chooses where keys land.
struct Key {
    std::uint64_t Id = 0;
    std::uint64_t Hash = 0;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    std::size_t operator()(const Key& key) const { return key.Hash; }
};
using Map = FlatMap<Key, std::unique_ptr<std::uint64_t>, KeyHash>;

struct Case {
    std::string Name;
    std::function<std::uint64_t(std::uint64_t)> HashOf;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.Name;
}

const Case kCases[] = {
    {"spread", [](std::uint64_t id) { return id * 0xBF58476D1CE4E5B9u ^ (id >> 7); }},
    {"one home", [](std::uint64_t) { return std::uint64_t{1}; }},
    {"three homes", [](std::uint64_t id) { return id % 3; }},
    {"runs of four", [](std::uint64_t id) { return id / 4; }},
};

class FlatMapTest : public testing::TestWithParam<Case> {
  protected:
    Key KeyOf(std::uint64_t id) const { return {id, GetParam().HashOf(id)}; }

    // Every key the oracle holds is found with its value, and no other key of the range.
    void ExpectSame(const Map& map, const std::map<std::uint64_t, std::uint64_t>& oracle,
                    std::uint64_t ids) const {
        ASSERT_EQ(map.Size(), oracle.size());
        for (std::uint64_t id = 0; id < ids; ++id) {
            const auto* found = map.Find(KeyOf(id));
            const auto expected = oracle.find(id);
            if (expected == oracle.end()) {
                ASSERT_EQ(found, nullptr) << id;
            } else {
                ASSERT_NE(found, nullptr) << id;
                ASSERT_EQ(**found, expected->second) << id;
            }
        }
    }
};

TEST_P(FlatMapTest, HoldsWhatAnOrderedMapHoldsThroughEveryChange) {
    // Few keys under a collision-heavy hash, more under the spread one: grown, emptied, refilled.
    const std::uint64_t ids = GetParam().Name == "spread" ? 3000 : 120;
    std::mt19937_64 random(7);
    Map map;
    std::map<std::uint64_t, std::uint64_t> oracle;
    for (int step = 0; step < 20000; ++step) {
        const std::uint64_t id = random() % ids;
        // Inserting more often early on grows the map; removing more often later empties it.
        const bool insert = random() % 100 < (step < 10000 ? 70u : 35u);
        if (insert) {
            bool made = false;
            auto& value = map.Emplace(KeyOf(id), made);
            ASSERT_EQ(made, oracle.count(id) == 0) << id;
            if (made) value = std::make_unique<std::uint64_t>(id * 7 + step);
            oracle.try_emplace(id, *value);
        } else {
            ASSERT_EQ(map.Erase(KeyOf(id)), oracle.erase(id) == 1) << id;
        }
        if (step % 97 == 0) ExpectSame(map, oracle, ids);
    }
    ExpectSame(map, oracle, ids);
}

TEST_P(FlatMapTest, EraseIfTestsEachEntryOnceAndRemovesWhatItSays) {
    for (const std::uint64_t count : {1u, 11u, 12u, 13u, 100u, 700u}) {
        SCOPED_TRACE(count);
        Map map;
        std::map<std::uint64_t, std::uint64_t> oracle;
        for (std::uint64_t id = 0; id < count; ++id) {
            bool made = false;
            map.Emplace(KeyOf(id), made) = std::make_unique<std::uint64_t>(id);
            oracle[id] = id;
        }
        for (const std::uint64_t every : {3u, 2u, 1u}) {
            std::map<std::uint64_t, int> tested;
            map.EraseIf([&](const Key& key, std::unique_ptr<std::uint64_t>& value) {
                ++tested[key.Id];
                EXPECT_EQ(*value, key.Id);
                return key.Id % every == 0;
            });
            ASSERT_EQ(tested.size(), oracle.size());
            for (const auto& [id, times] : tested) ASSERT_EQ(times, 1) << id;
            std::erase_if(oracle, [&](const auto& entry) { return entry.first % every == 0; });
            ExpectSame(map, oracle, count);
        }
        EXPECT_EQ(map.Size(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Hashes, FlatMapTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.Name;
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
