// Searches that follow each other in one folder reuse its descriptor and its listing: what
// changes on disk in between must still show.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "platform/FindError.h"
#include "platform/host/HostFileSystem.h"
#include "support/TempFolder.h"

namespace {

// The temporary folder is drive D:, holding the folder "a" with the files f and b.txt.
class HostFolderReuseTest : public ::testing::Test {
  protected:
    HostFolderReuseTest()
        : table_(MountTable::Parse("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                   "2 1 8:2 / " +
                                       temp_.Path() + " rw - ext4 /dev/sdb1 rw\n",
                                   [](const std::string&) { return true; })),
          fs_(table_) {
        temp_.AddFolder("a");
        temp_.AddFile("a/f", 5);
        temp_.AddFile("a/b.txt", 7);
    }

    // The names a search gives, and its first result in `code`.
    std::vector<std::string> Names(const std::string& spec,
                                   SearchDetail detail = SearchDetail::Kind,
                                   std::int32_t mask = faAnyFile, int* code = nullptr) {
        return NamesIn(fs_, spec, detail, mask, code);
    }
    static std::vector<std::string> NamesIn(FileSystem& fs, const std::string& spec,
                                            SearchDetail detail, std::int32_t mask,
                                            int* code = nullptr) {
        std::vector<std::string> names;
        TSearchRec rec;
        const int first = fs.FindFirst(spec, mask, rec, detail);
        if (code != nullptr) *code = first;
        const SearchScope scope(fs, rec);
        for (int result = first; result == kFindOk; result = fs.FindNext(rec)) {
            names.push_back(rec.Name);
        }
        return names;
    }
    int LookupCode(const std::string& path) {
        int code = kFindOk;
        Names(path, SearchDetail::Full, faAnyFile, &code);
        return code;
    }
    // Sets the folder's modification time an hour back, as a folder not changed lately has;
    // only such a folder's listing is kept for the next search.
    void Age(const std::string& relative) const {
        const timespec old{std::time(nullptr) - 3600, 0};
        const timespec times[2] = {old, old};
        ASSERT_EQ(::utimensat(AT_FDCWD, temp_.Make(relative).c_str(), times, 0), 0);
    }
    void RemoveFolderA() const {
        ASSERT_EQ(std::remove(temp_.Make("a/f").c_str()), 0);
        ASSERT_EQ(std::remove(temp_.Make("a/b.txt").c_str()), 0);
        ASSERT_EQ(::rmdir(temp_.Make("a").c_str()), 0);
    }

    TempFolder temp_;
    MountTable table_;
    HostFileSystem fs_;
};

const std::vector<std::string> kListedA = {".", "..", "b.txt", "f"};

TEST_F(HostFolderReuseTest, FileRemovedBetweenTwoLookups) {
    EXPECT_EQ(Names("D:\\a\\*.*"), kListedA);
    EXPECT_EQ(LookupCode("D:\\a\\f"), kFindOk);
    ASSERT_EQ(std::remove(temp_.Make("a/f").c_str()), 0);
    EXPECT_EQ(LookupCode("D:\\a\\f"), kErrorFileNotFound);
    EXPECT_EQ(LookupCode("D:\\a\\b.txt"), kFindOk);
}

TEST_F(HostFolderReuseTest, FolderRemovedBetweenTwoSearches) {
    Age("a");
    EXPECT_EQ(Names("D:\\a\\*.*"), kListedA);
    RemoveFolderA();
    EXPECT_EQ(LookupCode("D:\\a\\f"), kErrorPathNotFound);
    int code = kFindOk;
    EXPECT_TRUE(Names("D:\\a\\*.*", SearchDetail::Kind, faAnyFile, &code).empty());
    EXPECT_EQ(code, kErrorPathNotFound);
}

TEST_F(HostFolderReuseTest, FolderMadeAnewBetweenTwoSearches) {
    for (const bool lookupFirst : {false, true}) {
        SCOPED_TRACE(lookupFirst);
        if (lookupFirst) {
            EXPECT_EQ(LookupCode("D:\\a\\f"), kFindOk);
        } else {
            Age("a");
            EXPECT_EQ(Names("D:\\a\\*.*"), kListedA);
        }
        RemoveFolderA();
        temp_.AddFolder("a");
        temp_.AddFile("a/g");
        temp_.AddFile("a/f", 9);
        EXPECT_EQ(Names("D:\\a\\*.*"), (std::vector<std::string>{".", "..", "f", "g"}));
        EXPECT_EQ(LookupCode("D:\\a\\g"), kFindOk);
        ASSERT_EQ(std::remove(temp_.Make("a/g").c_str()), 0);
        temp_.AddFile("a/b.txt", 7);
    }
}

TEST_F(HostFolderReuseTest, FolderRenamedAwayAndMadeAnew) {
    EXPECT_EQ(LookupCode("D:\\a\\f"), kFindOk);
    ASSERT_EQ(::rename(temp_.Make("a").c_str(), temp_.Make("old").c_str()), 0);
    temp_.AddFolder("a");
    temp_.AddFile("a/g");
    EXPECT_EQ(LookupCode("D:\\a\\g"), kFindOk);
}

TEST_F(HostFolderReuseTest, FolderRenamedAwayIsGoneOnceLetGo) {
    EXPECT_EQ(Names("D:\\a\\*.*"), kListedA);
    ASSERT_EQ(::rename(temp_.Make("a").c_str(), temp_.Make("old").c_str()), 0);
    temp_.AddFolder("a");
    fs_.LetGoOfKeptFolder();
    EXPECT_EQ(Names("D:\\a\\*.*"), (std::vector<std::string>{".", ".."}));
    EXPECT_EQ(LookupCode("D:\\a\\f"), kErrorFileNotFound);
}

TEST_F(HostFolderReuseTest, EntryAddedBetweenTwoPassesOfAFolder) {
    Age("a");
    EXPECT_EQ(Names("D:\\a\\*.*"), kListedA);
    temp_.AddFile("a/c.txt");
    EXPECT_EQ(Names("D:\\a\\*.*"), (std::vector<std::string>{".", "..", "b.txt", "c.txt", "f"}));
    Age("a");
    EXPECT_EQ(Names("D:\\a\\*.*"), (std::vector<std::string>{".", "..", "b.txt", "c.txt", "f"}));
    ASSERT_EQ(std::remove(temp_.Make("a/f").c_str()), 0);
    EXPECT_EQ(Names("D:\\a\\*.txt"), (std::vector<std::string>{"b.txt", "c.txt"}));
    EXPECT_EQ(Names("D:\\a\\*.*"), (std::vector<std::string>{".", "..", "b.txt", "c.txt"}));
}

TEST_F(HostFolderReuseTest, SecondSearchOfAnUnchangedFolderIsAFreshOnesEqual) {
    temp_.AddFolder("a/sub");
    temp_.AddFolder("a/.hid");
    temp_.AddFile("a/B.C");
    temp_.AddFile("a/x.c");
    Age("a");
    struct Case {
        const char* Pattern;
        std::int32_t Mask;
        SearchDetail Detail;
    };
    const Case cases[] = {
        {"*.*", faAnyFile, SearchDetail::Kind}, {"*.txt", faAnyFile, SearchDetail::Kind},
        {"?.c", faAnyFile, SearchDetail::Kind}, {"*", 0, SearchDetail::Kind},
        {"*", faDirectory, SearchDetail::Kind}, {"*.*", faAnyFile, SearchDetail::Full},
        {"SUB", faAnyFile, SearchDetail::Kind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pattern);
        EXPECT_EQ(Names("D:\\a\\*.*"),
                  (std::vector<std::string>{".", "..", ".hid", "B.C", "b.txt", "f", "sub", "x.c"}));
        HostFileSystem fresh(table_);
        const std::string spec = std::string("D:\\a\\") + c.Pattern;
        EXPECT_EQ(Names(spec, c.Detail, c.Mask), NamesIn(fresh, spec, c.Detail, c.Mask));
    }
}

TEST_F(HostFolderReuseTest, FullSearchAfterAKindListingHasSizes) {
    Age("a");
    EXPECT_EQ(Names("D:\\a\\*.*"), kListedA);
    TSearchRec rec;
    ASSERT_EQ(fs_.FindFirst("D:\\a\\*.txt", faAnyFile, rec, SearchDetail::Full), kFindOk);
    const SearchScope scope(fs_, rec);
    EXPECT_EQ(rec.Name, "b.txt");
    EXPECT_EQ(rec.Size, 7);
}

TEST_F(HostFolderReuseTest, LookupIgnoringCaseAfterTheFolderWasListed) {
    EXPECT_EQ(Names("D:\\a\\*.*", SearchDetail::Full), kListedA);
    EXPECT_EQ(Names("D:\\a\\B.TXT", SearchDetail::Full), std::vector<std::string>{"b.txt"});
}

}  // namespace
