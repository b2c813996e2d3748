#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <map>
#include <set>
#include <tuple>

#include "platform/FindError.h"
#include "platform/NameCodec.h"
#include "platform/NameMatch.h"
#include "platform/host/reader/HostFileSystem.h"
#include "support/TempFolder.h"

namespace {

struct Listed {
    std::string Name;
    std::int32_t Attr;
    std::int64_t Size;
    bool operator==(const Listed&) const = default;
};

// The temporary folder is drive D:; its sub-folder "mnt" is listed in the table as the mount
// point of a file system without a letter. Runs once with openat2 and once without.
class HostFileSystemTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam() && !FolderChain::Openat2Available()) GTEST_SKIP() << "no openat2";
        temp_.AddFolder("mnt");
        const std::string info =
            "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
            "2 1 8:2 / " +
            temp_.Path() +
            " rw - ext4 /dev/sdb1 rw\n"
            "3 2 0:9 / " +
            temp_.Make("mnt") + " rw - autofs auto rw\n";
        table_ = MountTable::Parse(info, [](const std::string&) { return true; });
        fs_.emplace(table_, GetParam());
        char cwd[PATH_MAX];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        cwd_ = cwd;
    }
    void TearDown() override {
        if (!cwd_.empty()) {
            EXPECT_EQ(::chdir(cwd_.c_str()), 0);
        }
    }

    // Every entry of a search, in the order it gives them; `code` gets FindFirst's result.
    std::vector<Listed> List(const std::string& spec, std::int32_t mask = faAnyFile,
                             SearchDetail detail = SearchDetail::Full, int* code = nullptr) {
        std::vector<Listed> entries;
        TSearchRec rec;
        const int first = fs_->FindFirst(spec, mask, rec, detail);
        if (code != nullptr) *code = first;
        SearchScope scope(*fs_, rec);
        for (int result = first; result == kFindOk; result = fs_->FindNext(rec)) {
            entries.push_back({rec.Name, rec.Attr, rec.Size});
        }
        return entries;
    }
    std::vector<std::string> Names(const std::string& spec,
                                   SearchDetail detail = SearchDetail::Full) {
        std::vector<std::string> names;
        for (const Listed& entry : List(spec, faAnyFile, detail)) names.push_back(entry.Name);
        return names;
    }
    int FirstCode(const std::string& spec) {
        int code = kFindOk;
        List(spec, faAnyFile, SearchDetail::Full, &code);
        return code;
    }

    TempFolder temp_;
    MountTable table_;
    std::optional<HostFileSystem> fs_;
    std::string cwd_;
};

TEST_P(HostFileSystemTest, NamesOfAnyBytesRoundTrip) {
    temp_.AddFolder("odd");
    std::set<std::string> made;
    for (int b = 1; b < 256; ++b) {
        if (b != '/') made.insert("x" + std::string(1, static_cast<char>(b)));
    }
    for (const char* name : {"caf\xE9", "\xEF\x80\xAA", "new\nline", "a*b?", "\xC3\xBC", "\xFF"}) {
        made.insert(name);
    }
    for (const std::string& name : made) temp_.AddFile("odd/" + name);

    std::multiset<std::string> listed;
    for (const std::string& name : Names("D:\\odd\\*.*")) {
        if (name == "." || name == "..") continue;
        EXPECT_EQ(name.find_first_of("\\/:*?\"<>|\n"), std::string::npos);
        listed.insert(EncodeName(name));
        // A single lookup by the decoded name finds the same entry.
        EXPECT_EQ(Names("D:\\odd\\" + name), std::vector<std::string>{name});
    }
    EXPECT_EQ(listed, std::multiset<std::string>(made.begin(), made.end()));
}

TEST_P(HostFileSystemTest, ListsDotsFirstThenByUpperCaseNameThenBytes) {
    temp_.AddFolder("sub");
    for (const char* name : {"b.txt", "A.doc", "c.TXT", "B", "b", "_x", "Zeta"}) {
        temp_.AddFile(name);
        temp_.AddFile(std::string("sub/") + name);
    }
    const std::vector<std::string> sorted = {"A.doc", "B", "b", "b.txt", "c.TXT", "Zeta", "_x"};
    const std::vector<std::string> root = {"A.doc", "B",   "b",    "b.txt", "c.TXT",
                                           "mnt",   "sub", "Zeta", "_x"};
    EXPECT_EQ(Names("D:\\*.*"), root);  // a drive root has no "." and ".."
    std::vector<std::string> sub = sorted;
    sub.insert(sub.begin(), {".", ".."});
    EXPECT_EQ(Names("D:\\sub\\*"), sub);
    EXPECT_EQ(Names("D:\\sub\\*", SearchDetail::Kind), sub);
    EXPECT_EQ(Names("D:\\sub\\B*.T?T"), (std::vector<std::string>{"b.txt"}));
}

// A folder the host gives as wider than the lister's count before reading (its size, so long
// names make it wide with few entries) lists as any other: every name once, whatever its bytes
// and case, in the listing order, with its size, and each found again by a look-up.
TEST_P(HostFileSystemTest, AWideFolderListsInOrderWithItsSizes) {
    constexpr off_t kWide = off_t{256} * 1024;
    temp_.AddFolder("wide");
    std::map<std::string, std::int64_t> made;  // by host name
    struct stat st {};
    for (int i = 0; (i < 64 || st.st_size <= kWide) && i < 20'000; ++i) {
        std::string name = std::to_string(i * 7919 % 20'011) + std::string(150, i % 2 ? 'q' : 'Q');
        if (i % 5 == 0) name += "\xFF";
        temp_.AddFile("wide/" + name, i % 13);
        made[name] = i % 13;
        if (i % 64 == 0) {
            ASSERT_EQ(::stat(temp_.Make("wide").c_str(), &st), 0);
        }
    }
    ASSERT_GT(st.st_size, kWide);

    std::map<std::string, std::int64_t> listed;
    std::string before;
    for (const Listed& entry : List("D:\\wide\\*.*")) {
        if (entry.Name == "." || entry.Name == "..") continue;
        EXPECT_LT(std::pair(ListingKey(before), before),
                  std::pair(ListingKey(entry.Name), entry.Name));
        before = entry.Name;
        EXPECT_TRUE(listed.emplace(EncodeName(entry.Name), entry.Size).second) << entry.Name;
    }
    EXPECT_EQ(listed, made);
    for (const auto& [name, size] : made) {
        const std::string decoded = DecodeName(name);
        ASSERT_EQ(List("D:\\wide\\" + decoded), (std::vector<Listed>{{decoded, 32, size}}));
    }
}

TEST_P(HostFileSystemTest, AttributesAndSizes) {
    temp_.AddFolder("a");
    temp_.AddFolder("a/dir");
    temp_.AddFolder("a/.dotdir");
    temp_.AddFile("a/plain", 10);
    temp_.AddFile("a/.hidden", 3);
    temp_.AddFile("a/ro", 7);
    ASSERT_EQ(::chmod(temp_.Make("a/ro").c_str(), 0444), 0);
    temp_.AddFile("a/huge", (std::int64_t{5} << 30) + 3);
    temp_.AddLink("a/link", "plain");
    temp_.AddLink("a/dirlink", "dir");
    ASSERT_EQ(::mkfifo(temp_.Make("a/fifo").c_str(), 0644), 0);
    struct stat dir {};
    ASSERT_EQ(::stat(temp_.Make("a").c_str(), &dir), 0);
    struct stat parent {};
    ASSERT_EQ(::stat(temp_.Path().c_str(), &parent), 0);

    const std::vector<Listed> full = {
        {".", 16, dir.st_size},
        {"..", 16, parent.st_size},
        {".dotdir", 18, dir.st_size},
        {".hidden", 34, 3},
        {"dir", 16, dir.st_size},
        {"dirlink", 1024 | 32, 3},
        {"fifo", 4, 0},
        {"huge", 32, (std::int64_t{5} << 30) + 3},
        {"link", 1024 | 32, 5},
        {"plain", 32, 10},
        {"ro", 33, 7},
    };
    EXPECT_EQ(List("D:\\a\\*.*"), full);

    std::vector<Listed> kind;
    for (const Listed& entry : full) kind.push_back({entry.Name, entry.Attr & ~faReadOnly, 0});
    EXPECT_EQ(List("D:\\a\\*.*", faAnyFile, SearchDetail::Kind), kind);

    // A mask keeps what has none of the hidden, system and folder bits it lacks: mask 0 files
    // and links; one with every bit the folder's entries have between them, all of them.
    struct MaskCase {
        std::int32_t Mask;
        std::vector<std::string> Names;
    };
    std::vector<std::string> all;
    for (const Listed& entry : full) all.push_back(entry.Name);
    const MaskCase masks[] = {
        {0, {"dirlink", "huge", "link", "plain", "ro"}},
        {faDirectory, {".", "..", "dir", "dirlink", "huge", "link", "plain", "ro"}},
        {faHidden | faDirectory,
         {".", "..", ".dotdir", ".hidden", "dir", "dirlink", "huge", "link", "plain", "ro"}},
        {faHidden | faSysFile | faDirectory, all},
        {faAnyFile, all},
    };
    for (const MaskCase& c : masks) {
        SCOPED_TRACE(c.Mask);
        std::vector<std::string> names;
        for (const Listed& entry : List("D:\\a\\*.*", c.Mask)) names.push_back(entry.Name);
        EXPECT_EQ(names, c.Names);
    }

    EXPECT_EQ(List("D:\\a\\HUGE"),
              (std::vector<Listed>{{"huge", 32, (std::int64_t{5} << 30) + 3}}));
    EXPECT_EQ(List("D:\\a\\dirlink"), (std::vector<Listed>{{"dirlink", 1024 | 32, 3}}));
    EXPECT_EQ(List("D:\\a\\fifo", 0), std::vector<Listed>{});
}

// A full search gives what `stat` says of the blocks, and of the identity of a file of several
// names, to a listing and to a look-up alike; a search by kind gives none of it.
TEST_P(HostFileSystemTest, UsageIsTheBlocksAndIdentityOfTheFile) {
    temp_.AddFolder("u");
    temp_.AddWrittenFile("u/data", 10000);
    temp_.AddHardLink("u/second", "u/data");
    temp_.AddFile("u/sparse", std::int64_t{1} << 30);
    for (const char* name : {"data", "second", "sparse"}) {
        SCOPED_TRACE(name);
        struct stat st {};
        ASSERT_EQ(::lstat(temp_.Make(std::string("u/") + name).c_str(), &st), 0);
        const bool linked = st.st_nlink > 1;
        const FileUsage expected{static_cast<std::uint64_t>(st.st_blocks) * 512,
                                 linked ? st.st_ino : 0,
                                 linked ? (major(st.st_dev) << 20) | minor(st.st_dev) : 0,
                                 static_cast<std::uint32_t>(st.st_nlink)};
        TSearchRec rec;
        ASSERT_EQ(fs_->FindFirst(std::string("D:\\u\\") + name, faAnyFile, rec), kFindOk);
        fs_->FindClose(rec);
        EXPECT_EQ(rec.Usage, expected);
        ASSERT_EQ(fs_->FindFirst("D:\\u\\*.*", faAnyFile, rec), kFindOk);
        const SearchScope scope(*fs_, rec);
        while (rec.Name != name) ASSERT_EQ(fs_->FindNext(rec), kFindOk);
        EXPECT_EQ(rec.Usage, expected);
    }
    std::vector<FileUsage> kinds;
    TSearchRec rec;
    ASSERT_EQ(fs_->FindFirst("D:\\u\\*.*", faAnyFile, rec, SearchDetail::Kind), kFindOk);
    const SearchScope scope(*fs_, rec);
    do {
        if (rec.Name != "." && rec.Name != "..") kinds.push_back(rec.Usage);
    } while (fs_->FindNext(rec) == kFindOk);
    EXPECT_EQ(kinds, std::vector<FileUsage>(3));
}

TEST_P(HostFileSystemTest, TimeIsPackedLocalTime) {
    temp_.AddFile("t");
    const std::time_t when = 1700000000;  // November 2023
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, temp_.Make("t").c_str(), times, 0), 0);
    std::tm local{};
    ASSERT_NE(localtime_r(&when, &local), nullptr);
    const auto expected = static_cast<std::int32_t>(
        (local.tm_year - 80) << 25 | (local.tm_mon + 1) << 21 | local.tm_mday << 16 |
        local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    TSearchRec rec;
    ASSERT_EQ(fs_->FindFirst("D:\\t", faAnyFile, rec), kFindOk);
    EXPECT_EQ(rec.Time, expected);
    fs_->FindClose(rec);
    ASSERT_EQ(fs_->FindFirst("D:\\*.*", faAnyFile, rec, SearchDetail::Kind), kFindOk);
    EXPECT_EQ(rec.Time, 0);
    fs_->FindClose(rec);
}

// "." and ".." of a full search are the full records of the folder and its parent, whatever
// search of the parent stands open meanwhile, as a walk has it.
TEST_P(HostFileSystemTest, DotsAreFullRecordsWhileTheParentIsListed) {
    temp_.AddFolder("p");
    temp_.AddFolder("p/c");
    temp_.AddFile("p/c/f");
    ASSERT_EQ(::chmod(temp_.Make("p/c").c_str(), 0555), 0);
    ASSERT_EQ(::chmod(temp_.Make("p").c_str(), 0555), 0);
    using Record = std::tuple<std::string, std::int32_t, std::int64_t, std::int32_t>;
    const auto dots = [&] {
        std::vector<Record> found;
        TSearchRec rec;
        EXPECT_EQ(fs_->FindFirst("D:\\p\\c\\.*", faAnyFile, rec), kFindOk);
        SearchScope scope(*fs_, rec);
        for (int result = kFindOk; result == kFindOk; result = fs_->FindNext(rec)) {
            found.emplace_back(rec.Name, rec.Attr, rec.Size, rec.Time);
        }
        return found;
    };
    const auto alone = dots();
    ASSERT_EQ(alone.size(), 2u);
    EXPECT_EQ(std::get<1>(alone[0]), faDirectory | faReadOnly);
    EXPECT_EQ(std::get<1>(alone[1]), faDirectory | faReadOnly);
    // The folder's own record is its entry in the parent.
    const std::vector<Listed> parent = List("D:\\p\\c");
    ASSERT_EQ(parent.size(), 1u);
    EXPECT_EQ(std::get<2>(alone[0]), parent[0].Size);
    EXPECT_GT(std::get<2>(alone[0]), 0);
    EXPECT_NE(std::get<3>(alone[0]), 0);

    for (const SearchDetail detail : {SearchDetail::Kind, SearchDetail::Full}) {
        SCOPED_TRACE(int(detail));
        fs_->Idle(false);
        TSearchRec outer;
        ASSERT_EQ(fs_->FindFirst("D:\\p\\*.*", faAnyFile, outer, detail), kFindOk);
        SearchScope scope(*fs_, outer);
        while (outer.Name != "c") ASSERT_EQ(fs_->FindNext(outer), kFindOk);
        EXPECT_EQ(dots(), alone);
    }
}

TEST_P(HostFileSystemTest, LinksAndMountPointsAreNotEntered) {
    temp_.AddFolder("dir");
    temp_.AddFile("dir/inside");
    temp_.AddFile("mnt/inside");
    temp_.AddLink("dirlink", "dir");
    temp_.AddLink("loop", ".");
    EXPECT_EQ(FirstCode("D:\\dirlink\\*.*"), kErrorNotSameDevice);
    EXPECT_EQ(FirstCode("D:\\loop\\loop\\*.*"), kErrorNotSameDevice);
    EXPECT_EQ(FirstCode("D:\\dirlink\\inside"), kErrorNotSameDevice);
    EXPECT_EQ(fs_->SetCurrentDirectory("D:\\dirlink"), kErrorNotSameDevice);

    // The table names "mnt" a mount point: a Kind listing marks it, as the folder list
    // needs; a Full listing asks the kernel, for which it is a plain folder here.
    const auto mnt = [&](SearchDetail detail) {
        for (const Listed& entry : List("D:\\*.*", faAnyFile, detail)) {
            if (entry.Name == "mnt") return entry.Attr;
        }
        return -1;
    };
    EXPECT_EQ(mnt(SearchDetail::Kind), faDirectory | faReparsePoint);
    EXPECT_EQ(mnt(SearchDetail::Full), faDirectory);
}

TEST_P(HostFileSystemTest, LooksUpNamesWithoutRegardToCaseExactFirst) {
    temp_.AddFolder("Data");
    temp_.AddFile("Data/Readme.TXT");
    temp_.AddFile("Data/case");
    temp_.AddFile("Data/CASE");
    EXPECT_EQ(Names("d:\\DATA\\readme.txt"), std::vector<std::string>{"Readme.TXT"});
    EXPECT_EQ(Names("D:\\Data\\case"), std::vector<std::string>{"case"});
    EXPECT_EQ(Names("D:\\Data\\CASE"), std::vector<std::string>{"CASE"});
    EXPECT_EQ(Names("D:\\data\\Case"), std::vector<std::string>{"CASE"});  // first in order
    EXPECT_EQ(Names("D:\\dAtA\\*.txt"), std::vector<std::string>{"Readme.TXT"});
}

TEST_P(HostFileSystemTest, ResultCodes) {
    temp_.AddFolder("Data");
    temp_.AddFile("Data/file");
    const struct {
        std::string spec;
        int code;
    } cases[] = {
        {"D:\\Data\\*.*", kFindOk},
        {"D:\\Missing\\*.*", kErrorPathNotFound},
        {"D:\\Data\\file\\*.*", kErrorPathNotFound},
        {"D:\\Data\\*.zip", kErrorFileNotFound},
        {"D:\\Data\\nothing", kErrorFileNotFound},
        {"D:\\Data\\", kErrorFileNotFound},
        {"D:\\Missing\\", kErrorPathNotFound},
        {"D:\\Data\\a/b", kErrorFileNotFound},
        {"D:\\a/b\\*.*", kErrorPathNotFound},
        {"D:\\" + std::string(300, 'n') + "\\*.*", kErrorNameTooLong},
        {"Q:\\*.*", kErrorPathNotFound},
        {"D:\\.", kErrorFileNotFound},  // a drive root has no dots
    };
    for (const auto& c : cases) EXPECT_EQ(FirstCode(c.spec), c.code) << c.spec;

    TSearchRec rec;
    ASSERT_EQ(fs_->FindFirst("D:\\Data\\file", faAnyFile, rec), kFindOk);
    EXPECT_EQ(fs_->FindNext(rec), kErrorNoMoreFiles);
    EXPECT_EQ(fs_->FindNext(rec), kErrorNoMoreFiles);
    fs_->FindClose(rec);
    EXPECT_EQ(rec.Handle, kNoSearch);
    fs_->FindClose(rec);
    EXPECT_EQ(Names("D:\\Data\\.."), std::vector<std::string>{".."});
}

TEST_P(HostFileSystemTest, WorkingFolderAndRememberedFolders) {
    temp_.AddFolder("Data");
    temp_.AddFolder("Data/In");
    temp_.AddFile("Data/In/f");
    EXPECT_EQ(fs_->DriveDirectory('d'), "D:\\");
    ASSERT_EQ(fs_->SetCurrentDirectory("d:\\data"), kFindOk);
    EXPECT_EQ(fs_->CurrentDirectory(), "D:\\Data");
    EXPECT_EQ(fs_->DriveDirectory('d'), "D:\\Data");
    EXPECT_EQ(Names("in\\*.*"), (std::vector<std::string>{".", "..", "f"}));
    EXPECT_EQ(fs_->SetCurrentDirectory("D:\\Missing"), kErrorPathNotFound);
    EXPECT_EQ(fs_->CurrentDirectory(), "D:\\Data");

    ASSERT_EQ(fs_->SetCurrentDirectory("C:\\"), kFindOk);
    EXPECT_EQ(fs_->CurrentDirectory(), "C:\\");
    EXPECT_EQ(fs_->DriveDirectory('d'), "D:\\Data");
    ASSERT_EQ(fs_->SetCurrentDirectory("D:In"), kFindOk);
    EXPECT_EQ(fs_->CurrentDirectory(), "D:\\Data\\In");

    // The process's own working folder follows; a start in a folder that lies on a file
    // system without a letter starts on C:\.
    EXPECT_EQ(HostFileSystem(table_, GetParam()).CurrentDirectory(), "D:\\Data\\In");
    ASSERT_EQ(::chdir(temp_.Make("mnt").c_str()), 0);
    EXPECT_EQ(HostFileSystem(table_, GetParam()).CurrentDirectory(), "C:\\");
}

TEST_P(HostFileSystemTest, DrivesSpaceAndHostPaths) {
    const std::vector<DriveInfo> drives = fs_->Drives();
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[1].Letter, 'd');
    EXPECT_EQ(drives[1].Root, temp_.Path());

    struct statvfs st {};
    ASSERT_EQ(::statvfs(temp_.Path().c_str(), &st), 0);
    DiskSpace space;
    ASSERT_TRUE(fs_->GetDiskFreeSpace("d:\\", space));
    EXPECT_EQ(space.SectorsPerCluster, 1u);
    EXPECT_EQ(space.BytesPerSector, st.f_frsize);
    EXPECT_EQ(space.TotalClusters, st.f_blocks);
    EXPECT_GT(space.FreeClusters, 0u);
    EXPECT_FALSE(fs_->GetDiskFreeSpace("q:\\", space));
    EXPECT_EQ(space.TotalClusters, 0u);
    EXPECT_FALSE(fs_->GetDiskFreeSpace("d:\\mnt", space));

    EXPECT_EQ(fs_->HostPath("D:\\x\\new\xEF\x80\x8Aline.txt"), temp_.Make("x/new\nline.txt"));
    EXPECT_EQ(fs_->HostPath("Q:\\x"), "");

    char exe[PATH_MAX] = {};
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::string exePath = exe;
    const std::string folder = fs_->ResultsFolder();
    EXPECT_TRUE(folder.ends_with('\\'));
    EXPECT_EQ(fs_->HostPath(folder + "results.txt"),
              exePath.substr(0, exePath.rfind('/')) + "/results.txt");
}

INSTANTIATE_TEST_SUITE_P(Resolution, HostFileSystemTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Openat2" : "EachName"; });

// The real mount table: /proc is a mount point on C:, never entered through C:.
TEST(HostFileSystemRealMountsTest, ProcIsAMountPointOnC) {
    HostFileSystem fs;
    struct stat root {};
    struct stat proc {};
    if (::stat("/", &root) != 0 || ::stat("/proc", &proc) != 0 || root.st_dev == proc.st_dev) {
        GTEST_SKIP() << "/proc is not mounted here";
    }
    for (SearchDetail detail : {SearchDetail::Full, SearchDetail::Kind}) {
        TSearchRec rec;
        ASSERT_EQ(fs.FindFirst("C:\\proc", faAnyFile, rec, detail), kFindOk);
        EXPECT_EQ(rec.Attr & (faDirectory | faReparsePoint), faDirectory | faReparsePoint);
        fs.FindClose(rec);
        EXPECT_EQ(fs.FindFirst("C:\\proc\\*.*", faAnyFile, rec, detail), kErrorNotSameDevice);
    }
    EXPECT_EQ(fs.Drives().front().Letter, 'c');
    EXPECT_EQ(fs.Drives().front().Root, "/");
}

// A folder that is another drive's root names that drive; the folder list opens it there.
TEST(HostFileSystemDrivesTest, DriveRootedAtNamesTheDriveMountedOnAFolder) {
    TempFolder temp;
    temp.AddFolder("vol");
    temp.AddFolder("plain");
    const MountTable table = MountTable::Parse(
        "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "2 1 8:2 / " +
            temp.Path() +
            " rw - ext4 /dev/sdb1 rw\n"
            "3 2 8:3 / " +
            temp.Make("vol") + " rw - ext4 /dev/sdc1 rw\n",
        [](const std::string&) { return true; });
    HostFileSystem fs(table, false);
    EXPECT_EQ(fs.DriveRootedAt("D:\\vol"), std::optional<char>('e'));
    EXPECT_EQ(fs.DriveRootedAt("D:\\plain"), std::nullopt);
    EXPECT_EQ(fs.DriveRootedAt("D:\\"), std::nullopt);
    EXPECT_EQ(fs.DriveRootedAt("E:\\"), std::nullopt);
}

}  // namespace
