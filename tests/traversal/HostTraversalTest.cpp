#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/FindError.h"
#include "platform/ForwardingFileSystem.h"
#include "platform/NameCodec.h"
#include "platform/NameCollator.h"
#include "platform/host/reader/HostFileSystem.h"
#include "support/HostTree.h"
#include "support/TempFolder.h"
#include "traversal/Traverse.h"
#include "traversal/TreeScan.h"

namespace {

// The relative host path of a drive path below `start` (which ends in "\").
std::string RelativeHostPath(const std::string& start, const std::string& path) {
    EXPECT_TRUE(path.starts_with(start)) << path;
    std::string relative;
    std::string_view rest = std::string_view(path).substr(start.size());
    while (!rest.empty()) {
        const std::size_t cut = rest.find('\\');
        if (!relative.empty()) relative += '/';
        relative += EncodeName(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    return relative;
}

using CountedPaths = std::vector<std::pair<std::string, std::size_t>>;

// Each folder below a count by its path, in pre-order, with the folders of its sub-tree.
void CountedBelow(const FolderTree* tree, const std::string& path, CountedPaths& out) {
    if (tree == nullptr) return;
    for (std::size_t i = 0; i < tree->SubFolders.size(); ++i) {
        const std::string folder = path + std::string(tree->Name(i));
        out.emplace_back(folder, tree->SubFolders[i].Folders);
        CountedBelow(tree->SubFolders[i].Below.get(), folder, out);
    }
}

class NoEvents : public EventPump {
  public:
    void ProcessMessages() override {}
};

class HostTraversalTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        temp_ = new TempFolder;
        const std::string tree = temp_->Make("tree");
        const std::string made = Output("python3 '" + MakeTreeTool() + "' '" + tree +
                                        "' --weird --huge 2 --folders 300 --files 3000");
        ASSERT_TRUE(made.starts_with("folders=")) << made;
        found_ = new std::map<std::string, FoundEntry>(FindBelow(tree));
        const std::optional<DrivePath> start = MountTable::ReadHost().DrivePathOf(tree);
        ASSERT_TRUE(start);
        start_ = FormatDrivePath(*start) + "\\";
    }
    void SetUp() override { ASSERT_FALSE(start_.empty()) << "the tree was not made"; }
    static void TearDownTestSuite() {
        delete found_;
        delete temp_;
    }

    // Checks that `reported` holds every entry find lists, once each, and nothing else.
    static void ExpectSameEntries(const std::multimap<std::string, FoundEntry>& reported) {
        const std::string count =
            Output("find '" + temp_->Make("tree") + "' -mindepth 1 -printf .");
        EXPECT_EQ(found_->size(), count.size());
        EXPECT_EQ(reported.size(), found_->size());
        for (const auto& [path, entry] : *found_) {
            ASSERT_EQ(reported.count(path), 1u) << path;
            EXPECT_EQ(reported.find(path)->second.Folder, entry.Folder) << path;
        }
    }
    static std::int64_t FileBytes(const std::multimap<std::string, FoundEntry>& entries) {
        std::int64_t bytes = 0;
        for (const auto& [path, entry] : entries) bytes += entry.Folder ? 0 : entry.Size;
        return bytes;
    }

    static TempFolder* temp_;
    static std::map<std::string, FoundEntry>* found_;
    static std::string start_;
    HostFileSystem fs_;
};

TempFolder* HostTraversalTest::temp_ = nullptr;
std::map<std::string, FoundEntry>* HostTraversalTest::found_ = nullptr;
std::string HostTraversalTest::start_;

TEST_F(HostTraversalTest, WalkerReportsEveryEntryOnce) {
    std::multimap<std::string, FoundEntry> reported;
    TFtw walker(fs_);
    walker.StartPath = start_;
    walker.OnProcessFile = [&](const std::string& path, const TSearchRec& info) {
        if (info.Name != "." && info.Name != "..") {
            reported.emplace(RelativeHostPath(start_, path + "\\" + info.Name),
                             FoundEntry{(info.Attr & faDirectory) != 0, info.Size});
        }
        return true;
    };
    walker.Walk();
    ExpectSameEntries(reported);
    EXPECT_EQ(FileBytes(reported), FileBytes({found_->begin(), found_->end()}));
    EXPECT_GT(FileBytes(reported), std::int64_t{4} << 30);
}

TEST_F(HostTraversalTest, ScannerReportsEveryEntryOnce) {
    std::multimap<std::string, FoundEntry> reported;
    NoEvents pump;
    const NameCollator collator("en_US");
    TTreeScanner scanner(fs_, collator, pump);
    scanner.SetInitialDirectory(start_);
    scanner.SetFileMask("*.*");
    scanner.OnDirectoryFound = [&](TTreeScanner& sender) {
        std::string folder = sender.FileFound();
        if (folder == start_) return;
        folder.pop_back();
        reported.emplace(RelativeHostPath(start_, folder), FoundEntry{true, 0});
    };
    scanner.OnFileFound = [&](TTreeScanner& sender) {
        // The size as the full-tree report looks it up: one search without wildcards.
        TSearchRec rec;
        ASSERT_EQ(fs_.FindFirst(sender.FileFound(), faAnyFile, rec), kFindOk) << sender.FileFound();
        fs_.FindClose(rec);
        reported.emplace(RelativeHostPath(start_, sender.FileFound()), FoundEntry{false, rec.Size});
    };
    scanner.StartSearch();
    ExpectSameEntries(reported);
    EXPECT_EQ(FileBytes(reported), FileBytes({found_->begin(), found_->end()}));
}

// The scanner's events, each with the FileFound it saw, over `fs` from `start`.
std::vector<std::string> ScanEvents(FileSystem& fs, const std::string& start,
                                    const std::string& mask) {
    std::vector<std::string> events;
    NoEvents pump;
    const NameCollator collator("en_US");
    TTreeScanner scanner(fs, collator, pump);
    scanner.SetInitialDirectory(start);
    scanner.SetFileMask(mask);
    scanner.OnDirectoryFound = [&](TTreeScanner& sender) {
        events.push_back("found " + sender.FileFound());
    };
    scanner.OnFileFound = [&](TTreeScanner& sender) {
        TSearchRec rec;
        const int code = fs.FindFirst(sender.FileFound(), faAnyFile, rec);
        fs.FindClose(rec);
        events.push_back("file " + sender.FileFound() + " " + std::to_string(code) + " " +
                         std::to_string(rec.Size));
    };
    scanner.OnDirectoryDone = [&](TTreeScanner& sender) {
        events.push_back("done " + sender.FileFound());
    };
    scanner.StartSearch();
    return events;
}

// A file system that gives no order of its own: the scanner sorts every folder itself.
class UnorderedFileSystem : public ForwardingFileSystem {
  public:
    using ForwardingFileSystem::ForwardingFileSystem;
};

// The host orders each folder's names for the scanner, on the workers that read them or on the
// walking thread, exactly as the scanner's own sort does, at any number of threads: names that
// differ only in case or by a space or a mark, a folder beside a file that begins with its name.
TEST_F(HostTraversalTest, ScannerOrderIsItsOwnSortAtAnyThreadCount) {
    const TempFolder edge;
    edge.AddFolder("in");
    for (const char* folder : {"a", "a b", "A_c", "ab", "e", "\xc3\xa9", "E", "a-b", "a.b"}) {
        edge.AddFolder(std::string("in/") + folder);
        edge.AddFile(std::string("in/") + folder + "/x", 1);
        for (const char* file : {"a b", "a", "A", "a.txt", "A.TXT", "a_b", "\xc3\x89"}) {
            edge.AddFile(std::string("in/") + folder + "/" + file, 2);
        }
    }
    for (const char* file : {"a b.c", "ab.c", "A b", "b", "a~", "\xc3\xa9.txt"}) {
        edge.AddFile(std::string("in/") + file, 3);
    }
    const std::optional<DrivePath> edgeStart = MountTable::ReadHost().DrivePathOf(edge.Path());
    ASSERT_TRUE(edgeStart);
    for (const std::string& start : {start_, FormatDrivePath(*edgeStart) + "\\"}) {
        for (const char* mask : {"*.*", "*.txt"}) {
            HostFileSystem unorderedHost(MountTable::ReadHost(), FolderChain::Openat2Available(),
                                         ReuseRule(), ReadAhead::Workers::Fixed(0));
            UnorderedFileSystem unordered(unorderedHost);
            const std::vector<std::string> expected = ScanEvents(unordered, start, mask);
            ASSERT_GT(expected.size(), 20u);
            for (const std::size_t threads : {0u, 1u, 2u, 15u}) {
                SCOPED_TRACE(start + " " + mask + " " + std::to_string(threads));
                HostFileSystem fs(MountTable::ReadHost(), FolderChain::Openat2Available(),
                                  ReuseRule(), ReadAhead::Workers::Fixed(threads));
                EXPECT_EQ(ScanEvents(fs, start, mask), expected);
            }
        }
    }
}

// The files of a folder are those it held when the scanner listed it: removing some during the
// first file's event changes none of the events, the files reported in order from the host's
// search included.
TEST(HostScannerTest, FilesRemovedDuringAFileEventAreStillReported) {
    const TempFolder temp;
    for (const char* file : {"c", "a", "B"}) temp.AddFile(file, 1);
    const std::optional<DrivePath> start = MountTable::ReadHost().DrivePathOf(temp.Path());
    ASSERT_TRUE(start);
    for (const std::size_t threads : {0u, 2u}) {
        HostFileSystem fs(MountTable::ReadHost(), FolderChain::Openat2Available(), ReuseRule(),
                          ReadAhead::Workers::Fixed(threads));
        NoEvents pump;
        const NameCollator collator("en_US");
        TTreeScanner scanner(fs, collator, pump);
        scanner.SetInitialDirectory(FormatDrivePath(*start));
        scanner.SetFileMask("*.*");
        std::vector<std::string> files;
        scanner.OnFileFound = [&](TTreeScanner& sender) {
            files.push_back(sender.FileFound().substr(sender.FileFound().rfind('\\') + 1));
            for (const char* file : {"B", "c"}) std::filesystem::remove(temp.Make(file));
        };
        scanner.StartSearch();
        EXPECT_EQ(files, (std::vector<std::string>{"a", "B", "c"})) << threads;
        for (const char* file : {"B", "c"}) temp.AddFile(file, 1);
    }
}

// The file system's count on threads finds what a folder-only scan enters, in its order, at any
// number of threads.
TEST_F(HostTraversalTest, FolderCountIsWhatTheFolderOnlyScanEnters) {
    NoEvents pump;
    const NameCollator collator("en_US");
    TTreeScanner scanner(fs_, collator, pump);
    scanner.SetInitialDirectory(start_);
    std::vector<std::string> entered;
    scanner.OnDirectoryFound = [&](TTreeScanner& sender) { entered.push_back(sender.FileFound()); };
    scanner.StartSearch();
    CountedPaths expected;
    for (std::size_t i = 0; i < entered.size(); ++i) {
        std::size_t folders = 1;
        while (i + folders < entered.size() && entered[i + folders].starts_with(entered[i])) {
            ++folders;
        }
        expected.emplace_back(entered[i], folders);
    }
    ASSERT_GT(expected.size(), 100u);
    for (const std::size_t threads : {0u, 1u, 2u, 15u}) {
        HostFileSystem fs(MountTable::ReadHost(), FolderChain::Openat2Available(), ReuseRule(),
                          ReadAhead::Workers::Fixed(threads));
        CountedFolder counted;
        ASSERT_TRUE(fs.StartCountFolders(start_, collator)
                        ->Finish([](std::size_t) { return true; }, counted));
        CountedPaths got{{start_, counted.Folders}};
        CountedBelow(counted.Below.get(), start_, got);
        EXPECT_EQ(got, expected) << threads;
    }
}

// A chain of folders whose deepest path is far past the 4,096 bytes the kernel takes in one
// path: both components find every folder and file of it.
TEST(HostDeepChainTest, BothComponentsCountAChainPastTheKernelsPathLimit) {
    constexpr int kDepth = 2500;  // "d/" a level: about 5,000 bytes below the temporary folder
    const TempFolder temp;
    const std::string tool =
        (std::filesystem::path(MakeTreeTool()).parent_path() / "make-chain").string();
    const std::string chain = temp.Make("chain");
    ASSERT_EQ(Output("python3 '" + tool + "' '" + chain + "' --depth " + std::to_string(kDepth)),
              "folders=2500 files=2500 bytes=25000\n");
    const std::optional<DrivePath> start = MountTable::ReadHost().DrivePathOf(chain);
    ASSERT_TRUE(start);
    HostFileSystem fs;

    struct Counts {
        int Folders = 0;
        int Files = 0;
        std::int64_t Bytes = 0;
        bool operator==(const Counts&) const = default;
    };
    const Counts whole{kDepth, kDepth, std::int64_t{10} * kDepth};

    Counts walked;
    TFtw walker(fs);
    walker.StartPath = FormatDrivePath(*start);
    walker.OnProcessFile = [&](const std::string&, const TSearchRec& info) {
        if ((info.Attr & faDirectory) == 0) {
            ++walked.Files;
            walked.Bytes += info.Size;
        } else if (info.Name != "." && info.Name != "..") {
            ++walked.Folders;
        }
        return true;
    };
    walker.Walk();
    EXPECT_EQ(walked, whole);

    Counts scanned{-1};  // the starting folder is entered too
    NoEvents pump;
    const NameCollator collator("en_US");
    TTreeScanner scanner(fs, collator, pump);
    scanner.SetInitialDirectory(FormatDrivePath(*start));
    scanner.SetFileMask("*.*");
    scanner.OnDirectoryFound = [&](TTreeScanner&) { ++scanned.Folders; };
    scanner.OnFileFound = [&](TTreeScanner& sender) {
        ++scanned.Files;
        TSearchRec rec;
        if (fs.FindFirst(sender.FileFound(), faAnyFile, rec) != kFindOk) return;
        fs.FindClose(rec);
        scanned.Bytes += rec.Size;
    };
    scanner.StartSearch();
    EXPECT_EQ(scanned, whole);
}

}  // namespace
