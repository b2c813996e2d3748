// Searches that follow each other in one folder reuse its descriptor and its listing: what
// changes on disk in between must still show.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/FindError.h"
#include "platform/host/HostFileSystem.h"
#include "support/TempFolder.h"

namespace {

// The temporary folder is drive D:, holding the folder "a" with the files f and b.txt; the
// table names "a/s/m" the mount point of a file system without a letter. Runs once with
// openat2 and once without.
class HostFolderReuseTest : public ::testing::TestWithParam<bool> {
  protected:
    HostFolderReuseTest()
        : table_(MountTable::Parse("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                   "2 1 8:2 / " +
                                       temp_.Path() +
                                       " rw - ext4 /dev/sdb1 rw\n"
                                       "3 2 0:9 / " +
                                       temp_.Make("a/s/m") + " rw - autofs auto rw\n",
                                   [](const std::string&) { return true; })),
          fs_(table_, GetParam()) {
        temp_.AddFolder("a");
        temp_.AddFile("a/f", 5);
        temp_.AddFile("a/b.txt", 7);
    }
    void SetUp() override {
        if (GetParam() && !FolderResolver::Openat2Available()) GTEST_SKIP() << "no openat2";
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

TEST_P(HostFolderReuseTest, FileRemovedBetweenTwoLookups) {
    EXPECT_EQ(Names("D:\\a\\*.*"), kListedA);
    EXPECT_EQ(LookupCode("D:\\a\\f"), kFindOk);
    ASSERT_EQ(std::remove(temp_.Make("a/f").c_str()), 0);
    EXPECT_EQ(LookupCode("D:\\a\\f"), kErrorFileNotFound);
    EXPECT_EQ(LookupCode("D:\\a\\b.txt"), kFindOk);
}

TEST_P(HostFolderReuseTest, FolderRemovedBetweenTwoSearches) {
    Age("a");
    EXPECT_EQ(Names("D:\\a\\*.*"), kListedA);
    RemoveFolderA();
    EXPECT_EQ(LookupCode("D:\\a\\f"), kErrorPathNotFound);
    int code = kFindOk;
    EXPECT_TRUE(Names("D:\\a\\*.*", SearchDetail::Kind, faAnyFile, &code).empty());
    EXPECT_EQ(code, kErrorPathNotFound);
}

TEST_P(HostFolderReuseTest, FolderMadeAnewBetweenTwoSearches) {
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

TEST_P(HostFolderReuseTest, FolderRenamedAwayAndMadeAnew) {
    EXPECT_EQ(LookupCode("D:\\a\\f"), kFindOk);
    ASSERT_EQ(::rename(temp_.Make("a").c_str(), temp_.Make("old").c_str()), 0);
    temp_.AddFolder("a");
    temp_.AddFile("a/g");
    EXPECT_EQ(LookupCode("D:\\a\\g"), kFindOk);
}

TEST_P(HostFolderReuseTest, FolderRenamedAwayIsGoneOnceLetGo) {
    EXPECT_EQ(Names("D:\\a\\*.*"), kListedA);
    ASSERT_EQ(::rename(temp_.Make("a").c_str(), temp_.Make("old").c_str()), 0);
    temp_.AddFolder("a");
    fs_.LetGoOfOpenFolders();
    EXPECT_EQ(Names("D:\\a\\*.*"), (std::vector<std::string>{".", ".."}));
    EXPECT_EQ(LookupCode("D:\\a\\f"), kErrorFileNotFound);
}

// While the program waits for input it holds no descriptor of its own: no folder stays open
// and no drive is kept busy, so a drive can be unmounted.
TEST_P(HostFolderReuseTest, NothingStaysOpenOnceLetGo) {
    const auto openDescriptors = [] {
        int count = 0;
        for (int fd = 0; fd < 1024; ++fd) count += ::fcntl(fd, F_GETFD) != -1 ? 1 : 0;
        return count;
    };
    const int before = openDescriptors();
    EXPECT_EQ(Names("D:\\a\\*.*"), kListedA);
    EXPECT_EQ(LookupCode("D:\\a\\f"), kFindOk);
    EXPECT_GT(openDescriptors(), before);
    fs_.LetGoOfOpenFolders();
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(LookupCode("D:\\a\\b.txt"), kFindOk);
}

TEST_P(HostFolderReuseTest, EntryAddedBetweenTwoPassesOfAFolder) {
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

// A folder listed again after another was: set back in time, it still shows what was added.
TEST_P(HostFolderReuseTest, FolderListedAgainAfterAnotherShowsWhatChanged) {
    temp_.AddFolder("a/s1");
    Age("a");
    EXPECT_EQ(Names("D:\\a\\*.*"), (std::vector<std::string>{".", "..", "b.txt", "f", "s1"}));
    EXPECT_EQ(Names("D:\\a\\s1\\*.*"), (std::vector<std::string>{".", ".."}));
    temp_.AddFile("a/c.txt");
    Age("a");
    EXPECT_EQ(Names("D:\\a\\*.*"),
              (std::vector<std::string>{".", "..", "b.txt", "c.txt", "f", "s1"}));
}

TEST_P(HostFolderReuseTest, SecondSearchOfAnUnchangedFolderIsAFreshOnesEqual) {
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
        HostFileSystem fresh(table_, GetParam());
        const std::string spec = std::string("D:\\a\\") + c.Pattern;
        EXPECT_EQ(Names(spec, c.Detail, c.Mask), NamesIn(fresh, spec, c.Detail, c.Mask));
    }
}

TEST_P(HostFolderReuseTest, FullSearchAfterAKindListingHasSizes) {
    Age("a");
    EXPECT_EQ(Names("D:\\a\\*.*"), kListedA);
    TSearchRec rec;
    ASSERT_EQ(fs_.FindFirst("D:\\a\\*.txt", faAnyFile, rec, SearchDetail::Full), kFindOk);
    const SearchScope scope(fs_, rec);
    EXPECT_EQ(rec.Name, "b.txt");
    EXPECT_EQ(rec.Size, 7);
}

TEST_P(HostFolderReuseTest, LookupIgnoringCaseAfterTheFolderWasListed) {
    EXPECT_EQ(Names("D:\\a\\*.*", SearchDetail::Full), kListedA);
    EXPECT_EQ(Names("D:\\a\\B.TXT", SearchDetail::Full), std::vector<std::string>{"b.txt"});
}

// A walk opens each folder from the one above it, held open since it was listed.
TEST_P(HostFolderReuseTest, FolderRemadeBetweenSearchesOfItsChildren) {
    for (const char* child : {"s1", "s2"}) {
        SCOPED_TRACE(child);
        temp_.AddFolder("a/s1");
        temp_.AddFile("a/s1/x");
        temp_.AddFolder("a/s2");
        EXPECT_FALSE(Names("D:\\a\\*.*").empty());
        EXPECT_EQ(Names("D:\\a\\s1\\*.*"), (std::vector<std::string>{".", "..", "x"}));
        ASSERT_EQ(std::system(("rm -r " + temp_.Make("a")).c_str()), 0);
        temp_.AddFolder("a");
        temp_.AddFolder("a/s1");
        temp_.AddFolder("a/s2");
        temp_.AddFile(std::string("a/") + child + "/y");
        EXPECT_EQ(Names(std::string("D:\\a\\") + child + "\\*.*"),
                  (std::vector<std::string>{".", "..", "y"}));
        EXPECT_EQ(LookupCode(std::string("D:\\a\\") + child + "\\y"), kFindOk);
        ASSERT_EQ(std::system(("rm -r " + temp_.Make("a/s1") + " " + temp_.Make("a/s2")).c_str()),
                  0);
    }
}

TEST_P(HostFolderReuseTest, FolderRenamedAwayBetweenSearchesOfItsChildren) {
    temp_.AddFolder("a/s1");
    temp_.AddFolder("a/s1/t");
    EXPECT_EQ(Names("D:\\a\\*.*").size(), 5u);
    EXPECT_EQ(Names("D:\\a\\s1\\*.*").size(), 3u);
    EXPECT_EQ(Names("D:\\a\\s1\\t\\*.*").size(), 2u);
    ASSERT_EQ(::rename(temp_.Make("a").c_str(), temp_.Make("old").c_str()), 0);
    temp_.AddFolder("a");
    temp_.AddFolder("a/s2");
    temp_.AddFile("a/s2/z");
    EXPECT_EQ(Names("D:\\a\\s2\\*.*"), (std::vector<std::string>{".", "..", "z"}));

    // Once let go, the path reaches the new folder even where the old one has the same names.
    temp_.AddFolder("a/s1");
    temp_.AddFolder("a/s1/t");
    temp_.AddFile("a/s1/t/new");
    fs_.LetGoOfOpenFolders();
    EXPECT_EQ(Names("D:\\a\\s1\\t\\*.*"), (std::vector<std::string>{".", "..", "new"}));
}

TEST_P(HostFolderReuseTest, ChildOfARemovedHeldFolder) {
    temp_.AddFolder("a/s1");
    temp_.AddFolder("a/s2");
    EXPECT_EQ(Names("D:\\a\\*.*").size(), 6u);
    EXPECT_EQ(Names("D:\\a\\s1\\*.*").size(), 2u);
    ASSERT_EQ(std::system(("rm -r " + temp_.Make("a")).c_str()), 0);
    int code = kFindOk;
    EXPECT_TRUE(Names("D:\\a\\s2\\*.*", SearchDetail::Kind, faAnyFile, &code).empty());
    EXPECT_EQ(code, kErrorPathNotFound);
    EXPECT_EQ(LookupCode("D:\\a\\s2\\f"), kErrorPathNotFound);
}

TEST_P(HostFolderReuseTest, ChildOfAFolderFoundWithoutRegardToCase) {
    // The mount-point rule needs the names on disk of the folder listed.
    temp_.AddFolder("a/s");
    temp_.AddFolder("a/s/m");
    EXPECT_EQ(Names("D:\\A\\*.*").size(), 5u);
    TSearchRec rec;
    ASSERT_EQ(fs_.FindFirst("D:\\A\\s\\m", faAnyFile, rec, SearchDetail::Kind), kFindOk);
    fs_.FindClose(rec);
    ASSERT_EQ(fs_.FindFirst("D:\\A\\s\\*.*", faDirectory, rec, SearchDetail::Kind), kFindOk);
    const SearchScope scope(fs_, rec);
    while (rec.Name != "m") ASSERT_EQ(fs_.FindNext(rec), kFindOk);
    EXPECT_EQ(rec.Attr, faDirectory | faReparsePoint);
}

INSTANTIATE_TEST_SUITE_P(Resolution, HostFolderReuseTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Openat2" : "EachName"; });

}  // namespace
