#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory/MemoryVolume.h"
#include "support/SmallStack.h"
#include "traversal/Traverse.h"

namespace {

// An entry as the callback saw it: the Path it was given and the entry's name.
using Seen = std::pair<std::string, std::string>;
using SeenList = std::vector<Seen>;
using Log = std::vector<std::string>;

class TraverseTest : public ::testing::Test {
  protected:
    TraverseTest() {
        ftw.OnProcessFile = [this](const std::string& path, const TSearchRec& info) {
            seen.emplace_back(path, info.Name);
            return info.Name != reject;
        };
    }

    SeenList Walk(const std::string& start) {
        ftw.StartPath = start;
        EXPECT_TRUE(ftw.Walk());
        EXPECT_EQ(volume.OpenSearchCount(), 0u);
        return seen;
    }

    MemoryVolume volume;
    TFtw ftw{volume};
    SeenList seen;
    std::string reject;  // the callback answers false for an entry of this name
};

TEST_F(TraverseTest, StartsWithItsDefaults) {
    TFtw fresh{volume};
    EXPECT_FALSE(fresh.OnProcessFile);
    EXPECT_TRUE(fresh.Recursive);
    EXPECT_EQ(fresh.StartPath, "c:\\");
    EXPECT_EQ(fresh.Filter, "*.*");
    EXPECT_EQ(fresh.Attributes, 63);
}

TEST_F(TraverseTest, NoCallbackThrowsBeforeAnySearch) {
    TFtw bare{volume};
    try {
        bare.Walk();
        FAIL() << "no exception";
    } catch (const EFtwException& error) {
        EXPECT_STREQ(error.what(), "TFtw : OnProcessFile function has not been assigned");
    }
    EXPECT_TRUE(volume.SearchLog().empty());
}

TEST_F(TraverseTest, FilterBecomesTheSearchPattern) {
    volume.AddFolder("C:\\Data");
    const struct {
        std::string filter;
        std::string spec;
    } cases[] = {
        {"*.*", "C:\\Data\\*.*"},
        {"*.txt", "C:\\Data\\*.txt"},
        {"\\*.txt", "C:\\Data\\*.txt"},
        {"", "C:\\Data\\*.*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        volume.ClearSearchLog();
        ftw.Filter = c.filter;
        Walk("C:\\Data");
        EXPECT_EQ(volume.SearchLog(), Log{c.spec});
    }
}

TEST_F(TraverseTest, SearchesAndPathsFollowTheStartPath) {
    volume.AddFile("C:\\Data\\X\\f", 1);
    const struct {
        std::string start;
        Log specs;
        SeenList seen;
    } cases[] = {
        {"c:\\",
         {"c:\\*.*", "c:\\Data\\*.*", "c:\\Data\\X\\*.*"},
         {{"c:", "Data"},
          {"c:\\Data", "."},
          {"c:\\Data", ".."},
          {"c:\\Data", "X"},
          {"c:\\Data\\X", "."},
          {"c:\\Data\\X", ".."},
          {"c:\\Data\\X", "f"}}},
        {"C:\\Data",
         {"C:\\Data\\*.*", "C:\\Data\\X\\*.*"},
         {{"C:\\Data", "."},
          {"C:\\Data", ".."},
          {"C:\\Data", "X"},
          {"C:\\Data\\X", "."},
          {"C:\\Data\\X", ".."},
          {"C:\\Data\\X", "f"}}},
        {"C:\\Data\\\\",
         {"C:\\Data\\\\*.*", "C:\\Data\\\\X\\*.*"},
         {{"C:\\Data\\", "."},
          {"C:\\Data\\", ".."},
          {"C:\\Data\\", "X"},
          {"C:\\Data\\\\X", "."},
          {"C:\\Data\\\\X", ".."},
          {"C:\\Data\\\\X", "f"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        volume.ClearSearchLog();
        seen.clear();
        EXPECT_EQ(Walk(c.start), c.seen);
        EXPECT_EQ(volume.SearchLog(), c.specs);
    }
}

TEST_F(TraverseTest, FilterSelectsFoldersAsWellAsFiles) {
    volume.AddFile("C:\\S\\notes.txt\\inner.txt", 1);
    volume.AddFile("C:\\S\\notes.txt\\inner.doc", 1);
    volume.AddFile("C:\\S\\Docs\\d.txt", 1);
    volume.AddFile("C:\\S\\top.txt", 1);
    ftw.Filter = "*.txt";

    EXPECT_EQ(Walk("C:\\S"), (SeenList{{"C:\\S", "notes.txt"},
                                       {"C:\\S\\notes.txt", "inner.txt"},
                                       {"C:\\S", "top.txt"}}));
}

TEST_F(TraverseTest, HandsOverEntriesInSearchOrderAndEntersNoDotEntry) {
    volume.AddFile("C:\\R\\z", 1);
    volume.AddFile("C:\\R\\S\\f", 1);
    volume.AddFile("C:\\R\\.cache\\g", 1, faArchive | faHidden);
    volume.AddFile("C:\\R\\a", 1);

    EXPECT_EQ(Walk("C:\\R"), (SeenList{{"C:\\R", "."},
                                       {"C:\\R", ".."},
                                       {"C:\\R", "z"},
                                       {"C:\\R", "S"},
                                       {"C:\\R\\S", "."},
                                       {"C:\\R\\S", ".."},
                                       {"C:\\R\\S", "f"},
                                       {"C:\\R", ".cache"},
                                       {"C:\\R\\.cache", "."},
                                       {"C:\\R\\.cache", ".."},
                                       {"C:\\R\\.cache", "g"},
                                       {"C:\\R", "a"}}));
}

TEST_F(TraverseTest, FalseResultEndsOnlyTheListingOfItsFolder) {
    volume.AddFile("C:\\X\\a", 1);
    volume.AddFile("C:\\X\\Y\\inner", 1);
    volume.AddFile("C:\\X\\b", 1);
    volume.AddFile("C:\\Z\\c", 1);
    const struct {
        std::string reject;
        SeenList seen;
    } cases[] = {
        {"Y",
         {{"C:", "X"},
          {"C:\\X", "."},
          {"C:\\X", ".."},
          {"C:\\X", "a"},
          {"C:\\X", "Y"},
          {"C:", "Z"},
          {"C:\\Z", "."},
          {"C:\\Z", ".."},
          {"C:\\Z", "c"}}},
        {"X", {{"C:", "X"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reject);
        seen.clear();
        reject = c.reject;
        EXPECT_EQ(Walk("C:\\"), c.seen);
    }
}

TEST_F(TraverseTest, NonRecursiveWalkListsTheStartingFolderOnly) {
    volume.AddFile("C:\\a", 1);
    volume.AddFile("C:\\S\\b", 1);
    ftw.Recursive = false;

    EXPECT_EQ(Walk("C:\\"), (SeenList{{"C:", "a"}, {"C:", "S"}}));
}

TEST_F(TraverseTest, AttributesMaskEverySearch) {
    volume.AddFile("C:\\plain", 1);
    volume.AddFile("C:\\locked", 1, faReadOnly);
    volume.AddFile("C:\\hidden", 1, faHidden);
    volume.AddFile("C:\\system", 1, faSysFile);
    volume.AddEntry("C:\\LABEL", faVolumeID, 0);
    volume.AddFile("C:\\D\\inner", 1);
    ftw.Recursive = false;
    const struct {
        std::int32_t mask;
        SeenList seen;
    } cases[] = {
        {0, {{"C:", "plain"}, {"C:", "locked"}}},
        {22, {{"C:", "plain"}, {"C:", "locked"}, {"C:", "hidden"}, {"C:", "system"}, {"C:", "D"}}},
        {63,
         {{"C:", "plain"},
          {"C:", "locked"},
          {"C:", "hidden"},
          {"C:", "system"},
          {"C:", "LABEL"},
          {"C:", "D"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        seen.clear();
        ftw.Attributes = c.mask;
        EXPECT_EQ(Walk("C:\\"), c.seen);
    }
}

TEST_F(TraverseTest, MaskWithoutTheDirectoryBitEntersNoFolder) {
    volume.AddFile("C:\\D\\inner", 1);
    volume.AddFile("C:\\top", 1);
    ftw.Attributes = 0;

    EXPECT_EQ(Walk("C:\\"), (SeenList{{"C:", "top"}}));
}

TEST_F(TraverseTest, HandsTheWholeRecordOfAnEntry) {
    constexpr std::int64_t kSize = 5'000'000'000;
    volume.AddFile("C:\\big.iso", kSize, faArchive | faReadOnly, 0x5A2B3C4D);
    TSearchRec got;
    ftw.OnProcessFile = [&got](const std::string&, const TSearchRec& info) {
        got = info;
        return true;
    };

    Walk("C:\\");
    EXPECT_EQ(got.Name, "big.iso");
    EXPECT_EQ(got.Size, kSize);
    EXPECT_EQ(got.Attr, faArchive | faReadOnly);
    EXPECT_EQ(got.Time, 0x5A2B3C4D);
}

TEST_F(TraverseTest, MissingStartPathReportsNothing) {
    EXPECT_EQ(Walk("C:\\Nowhere"), SeenList{});
}

TEST_F(TraverseTest, ThrowingCallbackClosesEverySearch) {
    volume.AddFile("C:\\A\\B\\c", 1);
    volume.AddFile("C:\\A\\B\\d", 1);
    std::size_t openAtThrow = 0;
    ftw.OnProcessFile = [&](const std::string&, const TSearchRec& info) {
        if (info.Name != "c") return true;
        openAtThrow = volume.OpenSearchCount();
        throw std::runtime_error("callback failed");
    };
    ftw.StartPath = "C:\\";

    EXPECT_THROW(ftw.Walk(), std::runtime_error);
    EXPECT_EQ(openAtThrow, 3u);
    EXPECT_EQ(volume.OpenSearchCount(), 0u);
}

TEST_F(TraverseTest, WalkFromTheCallbackSetsThePatternOfTheOuterWalk) {
    volume.AddFile("C:\\R\\First\\a.txt", 1);
    volume.AddFolder("C:\\R\\Second");
    volume.AddFolder("C:\\Other");
    bool nested = false;
    ftw.OnProcessFile = [&](const std::string&, const TSearchRec& info) {
        if (info.Name == "First" && !nested) {
            nested = true;
            ftw.Filter = "*.txt";
            ftw.StartPath = "C:\\Other";
            ftw.Walk();
        }
        return true;
    };

    Walk("C:\\R");
    EXPECT_EQ(volume.SearchLog(), (Log{"C:\\R\\*.*", "C:\\Other\\*.txt", "C:\\R\\First\\*.txt",
                                       "C:\\R\\Second\\*.txt"}));
}

// The walk uses no stack in proportion to the depth; each level still holds its search.
TEST_F(TraverseTest, BearsAVeryDeepTreeOnASmallStack) {
    constexpr int kDepth = 3000;
    std::string path = "C:\\D";
    for (int level = 1; level < kDepth; ++level) path += "\\d";
    volume.AddFile(path + "\\d", 1);
    ftw.Filter = "d";  // one look-up per folder, no dot entries
    std::size_t openAtLeaf = 0;
    ftw.OnProcessFile = [&](const std::string& dir, const TSearchRec& info) {
        seen.emplace_back(dir, info.Name);
        if (dir == path) openAtLeaf = volume.OpenSearchCount();
        return true;
    };

    RunOnSmallStack(std::size_t{128} * 1024, [this] { Walk("C:\\D"); });
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kDepth));
    EXPECT_EQ(seen[1], Seen("C:\\D\\d", "d"));
    EXPECT_EQ(seen.back(), Seen(path, "d"));
    EXPECT_EQ(openAtLeaf, static_cast<std::size_t>(kDepth));
}

}  // namespace
