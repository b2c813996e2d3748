// A listing's compact entries give back each record exactly as it was added, whatever the
// name's bytes and length, after any reordering; the identity of a file of several names
// comes back with it; a name past what a record can place is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/reader/ListedEntries.h"

namespace {

TSearchRec Entry(std::string name, std::int32_t attr, std::int64_t size, std::int32_t time,
                 FileUsage usage) {
    TSearchRec rec;
    rec.Name = std::move(name);
    rec.Attr = attr;
    rec.Size = size;
    rec.Time = time;
    rec.Usage = usage;
    return rec;
}

bool Same(const TSearchRec& a, const TSearchRec& b) {
    return a.Name == b.Name && a.Attr == b.Attr && a.Size == b.Size && a.Time == b.Time &&
           a.Usage == b.Usage;
}

TEST(ListedEntriesTest, GivesBackEachRecordAfterAReordering) {
    const std::vector<TSearchRec> added = {
        Entry("plain", faArchive, 10, 0x5A21'6C00, {4096, 0, 0, 1}),
        Entry("", faArchive, 0, 0, {}),
        Entry(std::string("bad\xFF\0\x80", 6), faHidden | faArchive, -1, -1, {512, 0, 0, 1}),
        Entry(std::string(300, 'n'), faDirectory | faReparsePoint | faReadOnly, 4096, 7,
              {8192, 99, (8u << 20) | 3, 2}),
        Entry("linked twice", faArchive, std::int64_t{5} << 40, 1,
              {~std::uint64_t{0}, ~std::uint64_t{0}, ~std::uint32_t{0}, 3}),
        Entry("gone", faSysFile, 0, 0, {0, 12, 1, 0}),
    };
    ListedEntries entries;
    entries.Reserve(2, 4);  // less room than they take: it grows
    for (const TSearchRec& rec : added) ASSERT_TRUE(entries.Add(rec));
    ASSERT_EQ(entries.Count(), added.size());

    std::vector<std::uint32_t> order = {4, 2, 5, 0, 1, 3};
    const std::vector<std::uint32_t> wanted = order;
    entries.Reorder(order);
    for (std::uint32_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        SCOPED_TRACE(i);
        const TSearchRec& expected = added[wanted[i]];
        TSearchRec rec;
        rec.Handle = 77;
        entries.Fill(i, rec);
        EXPECT_TRUE(Same(rec, expected)) << rec.Name;
        EXPECT_EQ(rec.Handle, 77u) << "a search's own handle stays";
        EXPECT_EQ(entries.Name(i), expected.Name);
        EXPECT_EQ(entries.Attr(i), expected.Attr);
    }
}

TEST(ListedEntriesTest, RefusesANamePastWhatARecordPlaces) {
    ListedEntries entries;
    EXPECT_TRUE(entries.Add(Entry(std::string(65535, 'a'), faArchive, 0, 0, {})));
    EXPECT_FALSE(entries.Add(Entry(std::string(65536, 'b'), faArchive, 0, 0, {})));
    EXPECT_EQ(entries.Count(), 1u);
    EXPECT_EQ(entries.Name(0), std::string(65535, 'a'));
}

}  // namespace
