// The nested count on threads: every folder of a real tree counted once, the same at any
// number of threads and with threads refused; links and files are no folders; a stop and a
// tree too deep for its descriptors end it early.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/NameCollator.h"
#include "platform/host/reader/HostFacts.h"
#include "platform/host/reader/ParallelFolderCount.h"
#include "support/TempFolder.h"
#include "support/ThreadRefusals.h"

namespace {

using Folders = std::vector<std::pair<std::string, std::size_t>>;

// The folders below a count in pre-order, each with its depth as leading spaces.
void Flatten(const FolderTree* tree, const std::string& indent, Folders& out) {
    if (tree == nullptr) return;
    for (std::size_t i = 0; i < tree->SubFolders.size(); ++i) {
        out.emplace_back(indent + std::string(tree->Name(i)), tree->SubFolders[i].Folders);
        Flatten(tree->SubFolders[i].Below.get(), indent + " ", out);
    }
}

class ParallelFolderCountTest : public ::testing::Test {
  public:
    ParallelFolderCount::Result Count(
        const ParallelFolderCount::Settings& settings, CountedFolder& counted,
        const std::function<bool(std::size_t)>& waiting = [](std::size_t) { return true; }) const {
        UniqueFd root(::open(temp_.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct statx st {};
        ::statx(root.Get(), "", AT_EMPTY_PATH, STATX_MNT_ID, &st);
        ParallelFolderCount count(std::move(root), VolumeOf(st), collator_, settings);
        return count.Finish(waiting, counted);
    }

  protected:
    TempFolder temp_;
    const NameCollator collator_{"en_US"};
};

// The order and the counts are the folder-only scan's (the traversal tests hold the two side
// by side); here the sub-trees, links and files.
TEST_F(ParallelFolderCountTest, EveryFolderOnce) {
    for (const char* folder : {"b", "a", "a/z", "a/y", "a/y/x"}) temp_.AddFolder(folder);
    temp_.AddFile("a/file");
    temp_.AddFile("file");
    temp_.AddLink("link", temp_.Make("a"));
    const Folders expected = {{"a\\", 4}, {" y\\", 2}, {"  x\\", 1}, {" z\\", 1}, {"b\\", 1}};
    for (const bool leavesByLinks : {false, true}) {
        for (const std::size_t threads : {0u, 1u, 2u, 15u}) {
            SCOPED_TRACE(testing::Message()
                         << threads << " threads, leaves by links " << leavesByLinks);
            ParallelFolderCount::Settings settings{threads};
            settings.LeavesByLinks = leavesByLinks;
            CountedFolder counted;
            ASSERT_EQ(Count(settings, counted), ParallelFolderCount::Result::Counted);
            Folders got;
            Flatten(counted.Below.get(), "", got);
            EXPECT_EQ(got, expected);
            EXPECT_EQ(counted.Folders, 6u);
        }
    }
}

// Threads the system refuses (a limit of tasks) are done without: the count goes on with those
// it got, or with none, and returns once every one granted has ended.
TEST_F(ParallelFolderCountTest, ThreadsRefusedLeaveTheCountAsItIs) {
    for (const char* folder : {"b", "a", "a/z", "a/y", "a/y/x", "c", "c/w"}) {
        temp_.AddFolder(folder);
    }
    const Folders expected = {{"a\\", 4}, {" y\\", 2}, {"  x\\", 1}, {" z\\", 1},
                              {"b\\", 1}, {"c\\", 2},  {" w\\", 1}};
    for (const ThreadRefusal& c : kThreadRefusals) {
        SCOPED_TRACE(c.Name);
        int starts = 0;
        int granted = 0;
        std::atomic<int> ran = 0;
        ParallelFolderCount::Settings settings{4};
        settings.StartThread = [&](std::function<void()> work) {
            if (c.Refuses(++starts)) return false;
            ++granted;
            std::thread([&ran, work = std::move(work)] {
                ++ran;
                work();
            }).detach();
            return true;
        };
        CountedFolder counted;
        ASSERT_EQ(Count(settings, counted), ParallelFolderCount::Result::Counted);
        Folders got;
        Flatten(counted.Below.get(), "", got);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(counted.Folders, 8u);
        EXPECT_EQ(starts, 4);
        EXPECT_EQ(ran, granted);
    }
}

TEST_F(ParallelFolderCountTest, EmptyFolderCountsAlone) {
    temp_.AddFile("file");
    CountedFolder counted;
    ASSERT_EQ(Count({2}, counted), ParallelFolderCount::Result::Counted);
    EXPECT_EQ(counted.Folders, 1u);
    EXPECT_EQ(counted.Below, nullptr);
}

// A chain holds one descriptor at a time; folders whose sub-folders wait hold one each, and
// past the limit the count gives up, for its caller to walk the tree.
TEST_F(ParallelFolderCountTest, DescriptorsHeld) {
    std::string chain = "c";
    for (int level = 0; level < 300; ++level, chain += "/c") temp_.AddFolder(chain);
    CountedFolder counted;
    ParallelFolderCount::Settings settings{0};
    settings.MostHeld = 1;
    ASSERT_EQ(Count(settings, counted), ParallelFolderCount::Result::Counted);
    EXPECT_EQ(counted.Folders, 301u);

    temp_.AddFolder("d");
    EXPECT_EQ(Count(settings, counted), ParallelFolderCount::Result::TooDeep);
}

// Where the links say so, a folder without sub-folders is not read: it is no task and holds
// its parent open for none, so a chain beside it counts within one descriptor.
TEST_F(ParallelFolderCountTest, FolderWithoutSubFoldersIsNotRead) {
    const UniqueFd fd(::open(temp_.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!FolderLinksCountSubFolders(fd.Get())) {
        GTEST_SKIP() << "the temporary folder's links do not count its sub-folders";
    }
    std::string chain = "c";
    for (int level = 0; level < 20; ++level, chain += "/c") temp_.AddFolder(chain);
    temp_.AddFolder("d");
    temp_.AddFolder("c/e");
    ParallelFolderCount::Settings settings{0};
    settings.MostHeld = 1;
    CountedFolder counted;
    EXPECT_EQ(Count(settings, counted), ParallelFolderCount::Result::TooDeep);
    settings.LeavesByLinks = true;
    for (const std::size_t threads : {0u, 2u}) {
        settings.Threads = threads;
        ASSERT_EQ(Count(settings, counted), ParallelFolderCount::Result::Counted) << threads;
        EXPECT_EQ(counted.Folders, 23u) << threads;
    }
}

TEST_F(ParallelFolderCountTest, StopsWhenWaitingSaysSo) {
    for (int i = 0; i < 50; ++i) temp_.AddFolder("f" + std::to_string(i));
    for (const std::size_t threads : {0u, 4u}) {
        ParallelFolderCount::Settings settings{threads};
        settings.WaitingEvery = std::chrono::milliseconds(0);
        CountedFolder counted;
        counted.Folders = 7;
        std::size_t calls = 0;
        const auto stop = [&](std::size_t) { return ++calls == 0; };
        EXPECT_EQ(Count(settings, counted, stop), ParallelFolderCount::Result::Stopped);
        EXPECT_EQ(calls, 1u);
        EXPECT_EQ(counted.Folders, 7u);
    }
}

}  // namespace
