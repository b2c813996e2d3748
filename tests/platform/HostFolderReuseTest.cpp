// The folder cache reuses a listing only while the folder provably holds what it held: what
// changes on disk between two searches must show, and an unchanged folder is read once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/FindError.h"
#include "platform/host/base/CoarseClock.h"
#include "platform/host/reader/HostFileSystem.h"
#include "support/HostTree.h"
#include "support/StampWait.h"
#include "support/TempFolder.h"

namespace {

void StampsBehind(const std::string& folder) {
    AwaitClockPast({folder});
}

// The temporary folder is drive D:, holding the folder "a" with the files f and b.txt; the
// table names "a/s/m" the mount point of a file system without a letter. The rule has no
// slack, so that a listing read after the tree was made is reused at once. Runs once with
// openat2 and once without.
class HostFolderReuseTest : public ::testing::TestWithParam<bool> {
  public:
    HostFolderReuseTest()
        : table_(MountTable::Parse("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                   "2 1 8:2 / " +
                                       temp_.Path() +
                                       " rw - ext4 /dev/sdb1 rw\n"
                                       "3 2 0:9 / " +
                                       temp_.Make("a/s/m") + " rw - autofs auto rw\n",
                                   [](const std::string&) { return true; })),
          fs_(table_, GetParam(), ReuseRule(0, CoarseRealTime)) {
        temp_.AddFolder("a");
        temp_.AddFile("a/f", 5);
        temp_.AddFile("a/b.txt", 7);
        StampsBehind(temp_.Make("a"));
    }
    void SetUp() override {
        if (GetParam() && !FolderChain::Openat2Available()) GTEST_SKIP() << "no openat2";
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
    // Sets the folder's times an hour back, as tar, cp -a and rsync -a do after writing.
    void SetTimesBack(const std::string& relative) const {
        const timespec old{std::time(nullptr) - 3600, 0};
        const timespec times[2] = {old, old};
        ASSERT_EQ(::utimensat(AT_FDCWD, temp_.Make(relative).c_str(), times, 0), 0);
    }
    void Remove(const std::string& relative) const {
        ASSERT_GT(std::filesystem::remove_all(temp_.Make(relative)), 0U);
    }

    TempFolder temp_;
    MountTable table_;
    HostFileSystem fs_;
};

const std::vector<std::string> kListedA = {".", "..", "b.txt", "f"};

TEST_P(HostFolderReuseTest, UnchangedFolderIsReadOnce) {
    temp_.AddFolder("c");
    temp_.AddFile("c/f", 5);
    temp_.AddFile("c/b.txt", 7);
    StampsBehind(temp_.Make("c"));
    for (const SearchDetail detail : {SearchDetail::Kind, SearchDetail::Full}) {
        fs_.Idle(false);
        const std::size_t before = fs_.FoldersRead();
        EXPECT_EQ(Names("D:\\c\\*.*", detail), kListedA);
        EXPECT_EQ(Names("D:\\c\\*.*", detail), kListedA);
        EXPECT_EQ(Names("D:\\c\\*.txt", detail), std::vector<std::string>{"b.txt"});
        EXPECT_EQ(fs_.FoldersRead(), before + 1);
    }
    // A listing in full serves one by kind; once the program waited for input, none is kept.
    EXPECT_EQ(Names("D:\\c\\*.*", SearchDetail::Kind), kListedA);
    EXPECT_EQ(fs_.FoldersRead(), 2u);
    fs_.Idle(false);
    EXPECT_EQ(fs_.CachedListings(), 0u);
    EXPECT_EQ(Names("D:\\c\\*.*"), kListedA);
    EXPECT_EQ(fs_.FoldersRead(), 3u);
}

// Each change between a listing and the next search of the folder shows in that search,
// whatever the detail of either.
TEST_P(HostFolderReuseTest, FolderChangedBetweenReadAndUseIsListedAsItIs) {
    struct Case {
        const char* Name;
        void (*Change)(const HostFolderReuseTest& test);
        std::vector<std::string> After;
    };
    const Case cases[] = {
        {"entry added",
         [](const HostFolderReuseTest& t) { t.temp_.AddFile("a/new"); },
         {".", "..", "b.txt", "f", "new"}},
        {"folder added",
         [](const HostFolderReuseTest& t) { t.temp_.AddFolder("a/newdir"); },
         {".", "..", "b.txt", "f", "newdir"}},
        {"entry removed",
         [](const HostFolderReuseTest& t) { t.Remove("a/f"); },
         {".", "..", "b.txt"}},
        {"entry renamed",
         [](const HostFolderReuseTest& t) {
             ASSERT_EQ(::rename(t.temp_.Make("a/f").c_str(), t.temp_.Make("a/g").c_str()), 0);
         },
         {".", "..", "b.txt", "g"}},
        {"all of it, then times set back",
         [](const HostFolderReuseTest& t) {
             t.temp_.AddFile("a/new");
             t.temp_.AddFolder("a/newdir");
             t.Remove("a/f");
             t.SetTimesBack("a");
         },
         {".", "..", "b.txt", "new", "newdir"}},
    };
    for (const Case& c : cases) {
        for (const SearchDetail first : {SearchDetail::Kind, SearchDetail::Full}) {
            for (const SearchDetail second : {SearchDetail::Kind, SearchDetail::Full}) {
                SCOPED_TRACE(testing::Message() << c.Name << " " << int(first) << int(second));
                fs_.Idle(false);
                EXPECT_EQ(Names("D:\\a\\*.*", first), kListedA);
                c.Change(*this);
                EXPECT_EQ(Names("D:\\a\\*.*", second), c.After);
                // Back as it was, and stamped before the next read.
                for (const auto& entry : std::filesystem::directory_iterator(temp_.Make("a"))) {
                    std::filesystem::remove_all(entry.path());
                }
                temp_.AddFile("a/f", 5);
                temp_.AddFile("a/b.txt", 7);
                StampsBehind(temp_.Make("a"));
            }
        }
    }
}

TEST_P(HostFolderReuseTest, FileRemovedBetweenTwoLookups) {
    EXPECT_EQ(Names("D:\\a\\*.*"), kListedA);
    EXPECT_EQ(LookupCode("D:\\a\\f"), kFindOk);
    Remove("a/f");
    EXPECT_EQ(LookupCode("D:\\a\\f"), kErrorFileNotFound);
    EXPECT_EQ(LookupCode("D:\\a\\b.txt"), kFindOk);
}

// A name that is gone is answered from the folder's listing as it stands: no folder is read
// again for it, however many are missing.
TEST_P(HostFolderReuseTest, MissingNamesFailWithoutReadingTheFolderAgain) {
    for (int i = 0; i < 50; ++i) temp_.AddFile("a/x" + std::to_string(i));
    StampsBehind(temp_.Make("a"));
    for (const SearchDetail detail : {SearchDetail::Full, SearchDetail::Kind}) {
        SCOPED_TRACE(int(detail));
        fs_.Idle(false);
        EXPECT_EQ(Names("D:\\a\\*.*", detail).size(), 54u);
        const std::size_t read = fs_.FoldersRead();
        for (int i = 0; i < 50; ++i) {
            if (detail == SearchDetail::Kind) Remove("a/x" + std::to_string(i));
            // A listing in full answers with what it read: the size when it was read.
            EXPECT_EQ(LookupCode("D:\\a\\X" + std::to_string(i)),
                      detail == SearchDetail::Kind ? kErrorFileNotFound : kFindOk);
        }
        EXPECT_EQ(LookupCode("D:\\a\\never"), kErrorFileNotFound);
        EXPECT_EQ(fs_.FoldersRead(), read);
    }
}

TEST_P(HostFolderReuseTest, FolderRemovedBetweenTwoSearches) {
    EXPECT_EQ(Names("D:\\a\\*.*"), kListedA);
    Remove("a");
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
            EXPECT_EQ(Names("D:\\a\\*.*"), kListedA);
        }
        Remove("a");
        temp_.AddFolder("a");
        temp_.AddFile("a/g");
        temp_.AddFile("a/f", 9);
        EXPECT_EQ(Names("D:\\a\\*.*"), (std::vector<std::string>{".", "..", "f", "g"}));
        EXPECT_EQ(LookupCode("D:\\a\\g"), kFindOk);
        Remove("a/g");
        temp_.AddFile("a/b.txt", 7);
        StampsBehind(temp_.Make("a"));
    }
}

// Within one command a folder once opened stands for its path, as a search's own folder does;
// once the program waited for input, the path reaches what is there now.
TEST_P(HostFolderReuseTest, FolderRenamedAwayIsLeftOnceIdle) {
    temp_.AddFolder("a/s1");
    temp_.AddFolder("a/s1/t");
    EXPECT_EQ(Names("D:\\a\\s1\\t\\*.*").size(), 2u);
    EXPECT_EQ(LookupCode("D:\\a\\f"), kFindOk);
    ASSERT_EQ(::rename(temp_.Make("a").c_str(), temp_.Make("old").c_str()), 0);
    temp_.AddFolder("a");
    temp_.AddFolder("a/s1");
    temp_.AddFolder("a/s1/t");
    temp_.AddFile("a/s1/t/new");
    temp_.AddFile("a/g");
    for (const bool nested : {true, false}) {
        fs_.Idle(nested);
        EXPECT_EQ(Names("D:\\a\\s1\\t\\*.*"), (std::vector<std::string>{".", "..", "new"}));
        EXPECT_EQ(LookupCode("D:\\a\\g"), kFindOk);
        EXPECT_EQ(LookupCode("D:\\a\\f"), kErrorFileNotFound);
    }
}

// While the program waits for input it holds no descriptor of its own: no folder stays open
// and no drive is kept busy, so a drive can be unmounted. A wait inside a command keeps the
// listings.
TEST_P(HostFolderReuseTest, NothingStaysOpenOnceIdle) {
    const auto openDescriptors = [&] { return DescriptorsBelow(temp_.Path()); };
    const int before = openDescriptors();
    for (const bool nested : {true, false}) {
        EXPECT_EQ(Names("D:\\a\\*.*"), kListedA);
        EXPECT_EQ(LookupCode("D:\\a\\f"), kFindOk);
        EXPECT_GT(openDescriptors(), before);
        fs_.Idle(nested);
        EXPECT_EQ(openDescriptors(), before);
        EXPECT_EQ(fs_.CachedListings(), nested ? 1u : 0u);
    }
    EXPECT_EQ(LookupCode("D:\\a\\b.txt"), kFindOk);
}

TEST_P(HostFolderReuseTest, SecondSearchOfAnUnchangedFolderIsAFreshOnesEqual) {
    temp_.AddFolder("a/sub");
    temp_.AddFolder("a/.hid");
    temp_.AddFile("a/B.C");
    temp_.AddFile("a/x.c");
    StampsBehind(temp_.Make("a"));
    struct Case {
        const char* Pattern;
        std::int32_t Mask;
        SearchDetail Detail;
    };
    const Case cases[] = {
        {"*.*", faAnyFile, SearchDetail::Kind},
        {"*.txt", faAnyFile, SearchDetail::Kind},
        {"?.c", faAnyFile, SearchDetail::Kind},
        {"*", 0, SearchDetail::Kind},
        {"*", faDirectory, SearchDetail::Kind},
        {"*.*", faAnyFile, SearchDetail::Full},
        {"SUB", faAnyFile, SearchDetail::Kind},
        {"*.TXT", faDirectory, SearchDetail::Full},
        // Every bit but the label's, as the summary searches: the whole listing, picked from.
        {"*.*", faAnyFile & ~faVolumeID, SearchDetail::Full},
        {"*", 0, SearchDetail::Full},
        {"*", faHidden | faDirectory, SearchDetail::Full},
    };
    for (const SearchDetail first : {SearchDetail::Kind, SearchDetail::Full}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Pattern);
            EXPECT_EQ(
                Names("D:\\a\\*.*", first),
                (std::vector<std::string>{".", "..", ".hid", "B.C", "b.txt", "f", "sub", "x.c"}));
            HostFileSystem fresh(table_, GetParam());
            const std::string spec = std::string("D:\\a\\") + c.Pattern;
            EXPECT_EQ(Names(spec, c.Detail, c.Mask), NamesIn(fresh, spec, c.Detail, c.Mask));
        }
    }
}

TEST_P(HostFolderReuseTest, FullSearchAfterAKindListingHasSizes) {
    EXPECT_EQ(Names("D:\\a\\*.*"), kListedA);
    TSearchRec rec;
    ASSERT_EQ(fs_.FindFirst("D:\\a\\*.txt", faAnyFile, rec, SearchDetail::Full), kFindOk);
    const SearchScope scope(fs_, rec);
    EXPECT_EQ(rec.Name, "b.txt");
    EXPECT_EQ(rec.Size, 7);
}

TEST_P(HostFolderReuseTest, LookupIgnoringCaseAfterTheFolderWasListed) {
    for (const SearchDetail detail : {SearchDetail::Kind, SearchDetail::Full}) {
        fs_.Idle(false);
        EXPECT_EQ(Names("D:\\a\\*.*", detail), kListedA);
        EXPECT_EQ(Names("D:\\a\\B.TXT", SearchDetail::Full), std::vector<std::string>{"b.txt"});
    }
}

// A name of the folder just listed in full is answered from its listing as it would be from
// the folder itself: every spelling of the path, mask and detail.
TEST_P(HostFolderReuseTest, LookupsAfterTheFolderWasListedAsWithoutTheListing) {
    temp_.AddFile("a/.h", 3);
    temp_.AddFolder("a/s");
    StampsBehind(temp_.Make("a"));
    struct Case {
        const char* Spec;
        std::int32_t Mask;
        SearchDetail Detail;
        int Code;
        const char* Name;
        std::int64_t Size;  // -1: a folder's, not compared
    };
    const Case cases[] = {
        {"D:\\a\\f", faAnyFile, SearchDetail::Full, kFindOk, "f", 5},
        {"d:\\a\\b.txt", faAnyFile, SearchDetail::Full, kFindOk, "b.txt", 7},
        {"D:\\a\\B.TXT", faAnyFile, SearchDetail::Full, kFindOk, "b.txt", 7},
        {"D:\\a\\\\f", faAnyFile, SearchDetail::Full, kFindOk, "f", 5},
        {"D:\\a\\f", faAnyFile, SearchDetail::Kind, kFindOk, "f", 0},
        {"D:\\a\\.h", faAnyFile, SearchDetail::Full, kFindOk, ".h", 3},
        {"D:\\a\\.h", faAnyFile & ~faHidden, SearchDetail::Full, kErrorFileNotFound, "", 0},
        {"D:\\a\\s", faAnyFile & ~faDirectory, SearchDetail::Full, kErrorFileNotFound, "", 0},
        {"D:\\a\\S", faAnyFile, SearchDetail::Full, kFindOk, "s", -1},
        {"D:\\a\\missing", faAnyFile, SearchDetail::Full, kErrorFileNotFound, "", 0},
        {"D:\\a\\f\\", faAnyFile, SearchDetail::Full, kErrorPathNotFound, "", 0},
    };
    for (const bool listed : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Spec) + (listed ? " listed" : " not listed"));
            fs_.Idle(false);
            if (listed) {
                ASSERT_EQ(Names("D:\\a\\*.*", SearchDetail::Full).size(), 6u);
            }
            TSearchRec rec;
            ASSERT_EQ(fs_.FindFirst(c.Spec, c.Mask, rec, c.Detail), c.Code);
            const SearchScope scope(fs_, rec);
            if (c.Code != kFindOk) continue;
            EXPECT_EQ(rec.Name, c.Name);
            if (c.Size >= 0) {
                EXPECT_EQ(rec.Size, c.Size);
            }
            EXPECT_EQ(fs_.FindNext(rec), kErrorNoMoreFiles);
        }
    }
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
        Remove("a");
        temp_.AddFolder("a");
        temp_.AddFolder("a/s1");
        temp_.AddFolder("a/s2");
        temp_.AddFile(std::string("a/") + child + "/y");
        EXPECT_EQ(Names(std::string("D:\\a\\") + child + "\\*.*"),
                  (std::vector<std::string>{".", "..", "y"}));
        EXPECT_EQ(LookupCode(std::string("D:\\a\\") + child + "\\y"), kFindOk);
        Remove("a/s1");
        Remove("a/s2");
    }
}

TEST_P(HostFolderReuseTest, ChildOfARemovedHeldFolder) {
    temp_.AddFolder("a/s1");
    temp_.AddFolder("a/s2");
    EXPECT_EQ(Names("D:\\a\\*.*").size(), 6u);
    EXPECT_EQ(Names("D:\\a\\s1\\*.*").size(), 2u);
    Remove("a");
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
