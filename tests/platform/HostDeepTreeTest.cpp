// Trees whose host paths pass the host's path-length limit, and chains of thousands of
// folders, are listed whole, with a bounded number of folders held open, also when the
// program waits for input in the middle of the walk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/FindError.h"
#include "platform/host/base/UniqueFd.h"
#include "platform/host/reader/HostFileSystem.h"
#include "support/HostTree.h"
#include "support/TempFolder.h"

namespace {

// Makes the folders `names`, each inside the one before, below the open folder `at`; gives
// the deepest, open.
UniqueFd MakeChain(int at, const std::vector<std::string>& names) {
    UniqueFd current(::dup(at));
    for (const std::string& name : names) {
        EXPECT_EQ(::mkdirat(current.Get(), name.c_str(), 0755), 0) << name;
        current.Reset(::openat(current.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    return current;
}

void MakeFile(int at, const char* name, int size) {
    const UniqueFd fd(::openat(at, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    ASSERT_TRUE(fd.Valid());
    ASSERT_EQ(::ftruncate(fd.Get(), size), 0);
}

struct Counted {
    int Folders = 0;
    int Files = 0;
    std::int64_t Bytes = 0;
    std::size_t MostHeld = 0;
};

// Walks as the program's two walks do, by the paths of the searches: `byKind` lists each
// folder by kind and looks each file up by its path, as the tree scanner and the full-tree
// report do; else each folder is listed in full, as the walker does. `visited` runs at the
// top of every folder.
class PathWalk {
  public:
    PathWalk(HostFileSystem& fs, bool byKind, std::function<void(int)> visited)
        : fs_(fs), byKind_(byKind), visited_(std::move(visited)) {}

    Counted Run(const std::string& start) {
        Visit(start);
        return counted_;
    }

  private:
    void Visit(const std::string& folder) {
        visited_(++counted_.Folders);
        std::vector<std::string> folders;
        std::vector<std::string> files;
        TSearchRec rec;
        const SearchDetail detail = byKind_ ? SearchDetail::Kind : SearchDetail::Full;
        if (fs_.FindFirst(folder + "\\*.*", faAnyFile, rec, detail) == kFindOk) {
            const SearchScope scope(fs_, rec);
            do {
                if (rec.Name == "." || rec.Name == "..") continue;
                if ((rec.Attr & faDirectory) != 0) {
                    folders.push_back(rec.Name);
                } else {
                    files.push_back(rec.Name);
                    if (!byKind_) Count(rec.Size);
                }
            } while (fs_.FindNext(rec) == kFindOk);
        }
        counted_.MostHeld = std::max(counted_.MostHeld, fs_.HeldFolders());
        for (const std::string& file : files) {
            if (!byKind_) break;
            TSearchRec found;
            if (fs_.FindFirst(folder + "\\" + file, faAnyFile, found) == kFindOk) {
                Count(found.Size);
                fs_.FindClose(found);
            }
        }
        for (const std::string& sub : folders) Visit(folder + "\\" + sub);
    }
    void Count(std::int64_t size) {
        ++counted_.Files;
        counted_.Bytes += size;
    }

    HostFileSystem& fs_;
    bool byKind_;
    std::function<void(int)> visited_;
    Counted counted_;
};

class HostDeepTreeTest : public ::testing::Test {
  protected:
    HostDeepTreeTest()
        : table_(MountTable::Parse("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                   "2 1 8:2 / " +
                                       temp_.Path() + " rw - ext4 /dev/sdb1 rw\n",
                                   [](const std::string&) { return true; })),
          root_(::open(temp_.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

    // Every walk, with and without a wait for input at the `waitAt`th folder, agrees with find.
    void ExpectWholeTree(int waitAt) {
        const auto found = FindBelow(temp_.Path());
        Counted expected;
        for (const auto& [path, entry] : found) {
            ++(entry.Folder ? expected.Folders : expected.Files);
            if (!entry.Folder) expected.Bytes += entry.Size;
        }
        ++expected.Folders;  // the start
        for (const bool openat2 : {true, false}) {
            if (openat2 && !FolderChain::Openat2Available()) continue;
            for (const bool byKind : {true, false}) {
                for (const int wait : {0, waitAt}) {
                    SCOPED_TRACE(testing::Message() << "openat2 " << openat2 << " by kind "
                                                    << byKind << " wait " << wait);
                    HostFileSystem fs(table_, openat2);
                    const Counted counted = PathWalk(fs, byKind, [&](int folder) {
                                                if (folder == wait) fs.Idle(true);
                                            }).Run("D:\\");
                    EXPECT_EQ(counted.Folders, expected.Folders);
                    EXPECT_EQ(counted.Files, expected.Files);
                    EXPECT_EQ(counted.Bytes, expected.Bytes);
                    EXPECT_LE(counted.MostHeld, FolderChain::kMostHeld);
                }
            }
        }
    }

    TempFolder temp_;
    MountTable table_;
    UniqueFd root_;
};

// 17 names of 250 bytes pass 4,096 bytes of path; below them a chain of 20 folders and a
// folder with a file, found whether or not the walk waited for input in between.
TEST_F(HostDeepTreeTest, PathsPastTheHostLimitAreListedWhole) {
    std::vector<std::string> longNames;
    for (char c = 'a'; c < 'a' + 17; ++c) longNames.push_back(std::string(250, c));
    const UniqueFd deep = MakeChain(root_.Get(), longNames);
    std::vector<std::string> chain = {"A"};
    for (int i = 0; i < 19; ++i) chain.push_back("n" + std::to_string(i));
    chain.back() = "leaf";
    const UniqueFd leaf = MakeChain(deep.Get(), chain);
    MakeFile(leaf.Get(), "fileA", 3);
    const UniqueFd b = MakeChain(deep.Get(), {"B"});
    MakeFile(b.Get(), "fileB", 11);
    ExpectWholeTree(18);
}

// A chain of 2,100 folders, then X holding a chain of 40 with one file at its end and b with
// five files and a sub-folder holding one more.
TEST_F(HostDeepTreeTest, ChainOfThousandsOfFoldersIsListedWhole) {
    const UniqueFd x = MakeChain(root_.Get(), [] {
        std::vector<std::string> names(2100, "d");
        names.push_back("X");
        return names;
    }());
    const UniqueFd a = MakeChain(x.Get(), std::vector<std::string>(40, "a"));
    MakeFile(a.Get(), "f", 1);
    const UniqueFd b = MakeChain(x.Get(), {"b"});
    for (const char* name : {"1", "2", "3", "4", "5"}) MakeFile(b.Get(), name, 2);
    const UniqueFd sub = MakeChain(b.Get(), {"sub"});
    MakeFile(sub.Get(), "6", 4);
    ExpectWholeTree(1000);
}

}  // namespace
