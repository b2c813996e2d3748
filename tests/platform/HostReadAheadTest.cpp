// Folders read ahead by worker threads: what a walk gets is what the folder holds when the
// walk takes it, the same at any number of threads, and a stop leaves nothing running or open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <tuple>

#include "platform/FindError.h"
#include "platform/NameCollator.h"
#include "platform/host/base/CoarseClock.h"
#include "platform/host/reader/HostFileSystem.h"
#include "support/HostTree.h"
#include "support/StampWait.h"
#include "support/TempFolder.h"
#include "support/ThreadRefusals.h"

namespace {

using Record = std::tuple<std::string, std::int32_t, std::int64_t, std::int32_t>;

// p\s3 changed (a folder added, f removed), its access and modification times set back an hour.
void ChangeWithTimesSetBack(const TempFolder& t) {
    t.AddFolder("p/s3/newdir");
    std::remove(t.Make("p/s3/f").c_str());
    const timespec old{std::time(nullptr) - 3600, 0};
    const timespec times[2] = {old, old};
    ::utimensat(AT_FDCWD, t.Make("p/s3").c_str(), times, 0);
}

class HostReadAheadTest : public ::testing::TestWithParam<std::size_t> {
  public:
    HostReadAheadTest()
        : table_(MountTable::Parse("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                   "2 1 8:2 / " +
                                       temp_.Path() + " rw - ext4 /dev/sdb1 rw\n",
                                   [](const std::string&) { return true; })) {}

    std::unique_ptr<HostFileSystem> NewFileSystem(ReadAhead::Workers workers,
                                                  ReadAhead::ThreadStarter start = {}) const {
        return std::make_unique<HostFileSystem>(table_, FolderChain::Openat2Available(),
                                                ReuseRule(0, CoarseRealTime), std::move(workers),
                                                std::move(start));
    }
    std::unique_ptr<HostFileSystem> NewFileSystem(std::size_t threads,
                                                  ReadAhead::ThreadStarter start = {}) const {
        return NewFileSystem(ReadAhead::Workers::Fixed(threads), std::move(start));
    }
    static std::vector<Record> List(FileSystem& fs, const std::string& spec,
                                    SearchDetail detail = SearchDetail::Full) {
        std::vector<Record> found;
        TSearchRec rec;
        if (fs.FindFirst(spec, faAnyFile, rec, detail) != kFindOk) return found;
        const SearchScope scope(fs, rec);
        do {
            found.emplace_back(rec.Name, rec.Attr, rec.Size, rec.Time);
        } while (fs.FindNext(rec) == kFindOk);
        return found;
    }
    // Every record of a walk of the folder `top`, depth first, in the order the walk gives them.
    static std::vector<std::pair<std::string, Record>> Walk(FileSystem& fs, const std::string& top,
                                                            SearchDetail detail) {
        std::vector<std::pair<std::string, Record>> records;
        std::vector<std::string> pending = {top};
        while (!pending.empty()) {
            const std::string folder = pending.back();
            pending.pop_back();
            std::vector<std::string> below;
            for (const Record& record : List(fs, folder + "\\*.*", detail)) {
                records.emplace_back(folder, record);
                const std::string& name = std::get<0>(record);
                if ((std::get<1>(record) & faDirectory) != 0 && name != "." && name != "..") {
                    below.push_back(folder + "\\" + name);
                }
            }
            pending.insert(pending.end(), below.rbegin(), below.rend());
        }
        return records;
    }
    // Starts workers that read only once `opened` is ready.
    static ReadAhead::ThreadStarter GatedStarts(std::shared_future<void> opened) {
        return [opened = std::move(opened)](std::function<void()> work) {
            std::thread([opened, work = std::move(work)] {
                opened.wait();
                work();
            }).detach();
            return true;
        };
    }
    // Waits (without a time limit that decides the outcome) until the workers are done.
    static void AwaitWorkers(const HostFileSystem& fs, std::size_t listings) {
        for (int i = 0; i < 20000 && (fs.ReadAheadBusy() > 0 || fs.CachedListings() < listings);
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // p made anew with eight sub-folders s0 to s7, each holding a file f of 1 byte (and a file
    // g of 2 where asked) and a folder d with a file x; the clock is then past all of them.
    void MakeEightFolders(bool withG) const {
        std::filesystem::remove_all(temp_.Make("p"));
        temp_.AddFolder("p");
        std::vector<std::string> folders = {temp_.Make("p")};
        for (int i = 0; i < 8; ++i) {
            const std::string sub = "p/s" + std::to_string(i);
            temp_.AddFolder(sub);
            temp_.AddFile(sub + "/f", 1);
            if (withG) temp_.AddFile(sub + "/g", 2);
            temp_.AddFolder(sub + "/d");
            temp_.AddFile(sub + "/d/x", 1);
            folders.push_back(temp_.Make(sub));
            folders.push_back(temp_.Make(sub + "/d"));
        }
        AwaitClockPast(folders);
    }

    TempFolder temp_;
    MountTable table_;
};

// A folder read ahead and then changed is listed as it is when the walk takes it, and one
// left alone is taken as read, not read twice.
TEST_P(HostReadAheadTest, FolderChangedBetweenReadAheadAndUseIsListedAsItIs) {
    struct Case {
        const char* Name;
        void (*Change)(const TempFolder& temp);
        std::vector<std::string> After;
    };
    const Case cases[] = {
        {"entry added",
         [](const TempFolder& t) { t.AddFile("p/s3/new", 4); },
         {".", "..", "f", "g", "new"}},
        {"entry removed",
         [](const TempFolder& t) { std::remove(t.Make("p/s3/g").c_str()); },
         {".", "..", "f"}},
        {"entries changed, times set back", ChangeWithTimesSetBack, {".", "..", "g", "newdir"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(temp_.Make("p"));
        temp_.AddFolder("p");
        for (int i = 0; i < 8; ++i) {
            const std::string sub = "p/s" + std::to_string(i);
            temp_.AddFolder(sub);
            temp_.AddFile(sub + "/f", 1);
            temp_.AddFile(sub + "/g", 2);
        }
        std::vector<std::string> folders = {temp_.Make("p")};
        for (int i = 0; i < 8; ++i) folders.push_back(temp_.Make("p/s" + std::to_string(i)));
        AwaitClockPast(folders);
        const auto fs = NewFileSystem(GetParam());
        EXPECT_EQ(List(*fs, "D:\\p\\*.*").size(), 10u);
        AwaitWorkers(*fs, 9);
        c.Change(temp_);
        std::vector<std::string> names;
        for (const Record& record : List(*fs, "D:\\p\\s3\\*.*"))
            names.push_back(std::get<0>(record));
        EXPECT_EQ(names, c.After);
        const std::size_t read = fs->FoldersRead();
        EXPECT_EQ(List(*fs, "D:\\p\\s5\\*.*").size(), 4u);
        EXPECT_EQ(fs->FoldersRead(), read) << "read ahead, so not read again";
    }
}

// A folder read ahead leaves its descriptor to the walk, which goes below it without opening it
// again; only once the walk has found the folder at its name to be the one read. One made anew
// at that name meanwhile is read as it is, and below it nothing of the old one is found. A wait
// for input inside a command keeps no descriptor.
TEST_P(HostReadAheadTest, FolderReadAheadIsEnteredOnlyWhileItIsTheOneAtItsName) {
    temp_.AddFolder("p");
    std::vector<std::string> folders = {temp_.Make("p")};
    for (int i = 0; i < 8; ++i) {
        const std::string sub = "p/s" + std::to_string(i);
        temp_.AddFolder(sub);
        temp_.AddFolder(sub + "/d");
        temp_.AddFile(sub + "/d/x", 1);
        folders.push_back(temp_.Make(sub));
        folders.push_back(temp_.Make(sub + "/d"));
    }
    AwaitClockPast(folders);
    const int before = DescriptorsBelow(temp_.Path());
    const auto fs = NewFileSystem(GetParam());
    const auto names = [&](const std::string& spec) {
        std::vector<std::string> found;
        for (const Record& record : List(*fs, spec)) found.push_back(std::get<0>(record));
        return found;
    };
    EXPECT_EQ(names("D:\\p\\*.*").size(), 10u);
    AwaitWorkers(*fs, 17);
    ASSERT_EQ(::rename(temp_.Make("p/s3").c_str(), temp_.Make("p/old3").c_str()), 0);
    temp_.AddFolder("p/s3");
    temp_.AddFolder("p/s3/e");

    const std::size_t read = fs->FoldersRead();
    EXPECT_EQ(names("D:\\p\\s5\\*.*"), (std::vector<std::string>{".", "..", "d"}));
    EXPECT_EQ(names("D:\\p\\s5\\d\\*.*"), (std::vector<std::string>{".", "..", "x"}));
    EXPECT_EQ(fs->FoldersRead(), read) << "both read ahead";
    EXPECT_EQ(names("D:\\p\\s3\\*.*"), (std::vector<std::string>{".", "..", "e"}));
    EXPECT_EQ(names("D:\\p\\s3\\e\\*.*"), (std::vector<std::string>{".", ".."}));
    EXPECT_TRUE(names("D:\\p\\s3\\d\\*.*").empty());

    fs->Idle(true);
    for (int i = 0; i < 20000 && fs->ReadAheadBusy() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(DescriptorsBelow(temp_.Path()), before);
}

// A folder read ahead since a search around it began, still open (a walk's searches nest), is
// given as it was read, whatever changed at it since: one moment of that search, as any walk of
// a changing tree gives, and below it the folders read from it; so also where the search it was
// read for ended and a second search of the folder above began before the read. One read before
// every search around it began (for a search that has ended, or begun in a search of another
// folder), or before a wait for input, is looked at again: a change between two searches of a
// folder shows.
TEST_P(HostReadAheadTest, FolderReadSinceASearchAroundItBeganStandsAsReadThereOnly) {
    enum class ReadsIn { First, Second, Beside };  // of p, a second of p, one of p\s5 instead
    enum class Between { Nothing, SearchEnds, Wait };
    struct Case {
        const char* Name;
        ReadsIn Reads;  // the search begun last before the workers read
        Between Then;   // after the read ahead and the change, before the search of p\s3
        void (*Change)(const TempFolder& temp);
        std::vector<std::string> Names;  // of p\s3
        std::vector<std::string> Below;  // of p\s3\d
    };
    const auto unchanged = [](const TempFolder&) {};
    const auto added = [](const TempFolder& t) { t.AddFile("p/s3/new", 4); };
    const auto addedBelow = [](const TempFolder& t) { t.AddFile("p/s3/d/new", 4); };
    const auto removed = [](const TempFolder& t) { std::filesystem::remove_all(t.Make("p/s3")); };
    const auto replaced = [](const TempFolder& t) {
        std::filesystem::rename(t.Make("p/s3"), t.Make("p/old3"));
        t.AddFolder("p/s3");
        t.AddFolder("p/s3/e");
    };
    const std::vector<std::string> read = {".", "..", "d", "f"};
    const std::vector<std::string> readBelow = {".", "..", "x"};
    const std::vector<std::string> withNew = {".", "..", "d", "f", "new"};
    const std::vector<std::string> made = {".", "..", "e"};
    const std::vector<std::string> newBelow = {".", "..", "new", "x"};
    using enum ReadsIn;
    using enum Between;
    const Case cases[] = {
        {"open search, unchanged", First, Nothing, unchanged, read, readBelow},
        {"open search, entry added", First, Nothing, added, read, readBelow},
        {"open search, entry added below", First, Nothing, addedBelow, read, readBelow},
        {"open search, folder removed", First, Nothing, removed, read, readBelow},
        {"open search, another folder at its name", First, Nothing, replaced, read, readBelow},
        {"search ended, entry added", First, SearchEnds, added, withNew, readBelow},
        {"search ended, entry added below", First, SearchEnds, addedBelow, read, newBelow},
        {"search ended, folder removed", First, SearchEnds, removed, {}, {}},
        {"search ended, another folder at its name", First, SearchEnds, replaced, made, {}},
        {"a wait, entry added", First, Wait, added, withNew, readBelow},
        {"a wait, entry added below", First, Wait, addedBelow, read, newBelow},
        {"a wait, another folder at its name", First, Wait, replaced, made, {}},
        {"read in a second search, unchanged", Second, Nothing, unchanged, read, readBelow},
        {"read in a second search, entry added", Second, Nothing, added, read, readBelow},
        {"read in a second search, entry added below", Second, Nothing, addedBelow, read,
         readBelow},
        {"read in a second search, folder removed", Second, Nothing, removed, read, readBelow},
        {"read in a second search, another folder at its name", Second, Nothing, replaced, read,
         readBelow},
        {"read in a second search, ended, entry added", Second, SearchEnds, added, withNew,
         readBelow},
        {"read in a second search, ended, entry added below", Second, SearchEnds, addedBelow, read,
         newBelow},
        {"read in a second search, a wait, entry added", Second, Wait, added, withNew, readBelow},
        {"read in a search beside it, entry added", Beside, Nothing, added, withNew, readBelow},
        {"read in a search beside it, entry added below", Beside, Nothing, addedBelow, read,
         newBelow},
        {"read in a search beside it, another folder at its name",
         Beside,
         Nothing,
         replaced,
         made,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MakeEightFolders(false);
        // The workers read once the gate opens.
        std::promise<void> gate;
        const std::shared_future<void> opened = gate.get_future().share();
        const auto fs = NewFileSystem(GetParam(), GatedStarts(opened));
        const auto names = [&](const std::string& spec) {
            std::vector<std::string> found;
            for (const Record& record : List(*fs, spec)) found.push_back(std::get<0>(record));
            return found;
        };
        TSearchRec around;
        EXPECT_EQ(fs->FindFirst("D:\\p\\*.*", faAnyFile, around), kFindOk);
        if (c.Reads != First) {
            fs->FindClose(around);
            const char* const next = c.Reads == Second ? "D:\\p\\*.*" : "D:\\p\\s5\\*.*";
            EXPECT_EQ(fs->FindFirst(next, faAnyFile, around), kFindOk);
        }
        gate.set_value();
        AwaitWorkers(*fs, 17);
        c.Change(temp_);
        if (c.Then == SearchEnds) {
            fs->FindClose(around);
            ASSERT_EQ(fs->FindFirst("D:\\p\\*.*", faAnyFile, around), kFindOk);
        }
        if (c.Then == Wait) fs->Idle(true);
        const std::size_t read = fs->FoldersRead();
        EXPECT_EQ(names("D:\\p\\s3\\*.*"), c.Names);
        EXPECT_EQ(names("D:\\p\\s3\\d\\*.*"), c.Below);
        if (c.Then == Nothing && c.Reads != Beside) {
            EXPECT_EQ(fs->FoldersRead(), read) << "as read ahead";
        }
        fs->FindClose(around);
    }
}

// Two drives on one volume, each with a folder p at the same names: a search of one drive's p
// still open stands around nothing of the other's, so a read of the other's p\s3, begun after
// that search began, is looked at again.
TEST_P(HostReadAheadTest, ASearchOnAnotherDriveOfTheSameVolumeStandsAroundNothing) {
    temp_.AddFolder("p");
    temp_.AddFile("p/f", 1);
    temp_.AddFolder("e");
    temp_.AddFolder("e/p");
    temp_.AddFolder("e/p/s3");
    temp_.AddFile("e/p/s3/f", 1);
    AwaitClockPast({temp_.Make("p"), temp_.Make("e/p"), temp_.Make("e/p/s3")});
    const MountTable table = MountTable::Parse(
        "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n2 1 8:2 / " + temp_.Path() +
            " rw - ext4 /dev/sdb1 rw\n3 2 8:3 / " + temp_.Make("e") + " rw - ext4 /dev/sdc1 rw\n",
        [](const std::string&) { return true; });
    std::promise<void> gate;
    const std::shared_future<void> opened = gate.get_future().share();
    HostFileSystem fs(table, FolderChain::Openat2Available(), ReuseRule(0, CoarseRealTime),
                      ReadAhead::Workers::Fixed(GetParam()), GatedStarts(opened));
    ASSERT_EQ(fs.DrivePathOf(temp_.Make("e")), "E:\\");
    const auto names = [&](const std::string& spec) {
        std::vector<std::string> found;
        for (const Record& record : List(fs, spec)) found.push_back(std::get<0>(record));
        return found;
    };
    TSearchRec around;
    EXPECT_EQ(fs.FindFirst("D:\\p\\*.*", faAnyFile, around), kFindOk);
    EXPECT_EQ(names("E:\\p\\*.*"), (std::vector<std::string>{".", "..", "s3"}));
    gate.set_value();
    AwaitWorkers(fs, 3);
    temp_.AddFile("e/p/s3/new", 4);
    EXPECT_EQ(names("E:\\p\\s3\\*.*"), (std::vector<std::string>{".", "..", "f", "new"}));
    fs.FindClose(around);
}

// The names the nested count read of a folder stand for the read-ahead's read of it in full, so
// that it is listed once, only while it is the folder read and unchanged since: one changed,
// removed, or another at its name between the count and the walk's search is listed as it is
// then, also below a search still open. The walk is the same as one without a count, with
// workers or without.
TEST_P(HostReadAheadTest, FolderCountedThenWalkedIsListedAsItIs) {
    struct Case {
        const char* Name;
        void (*Change)(const TempFolder& temp);
        std::size_t Listings;   // of p and the folders below it
        std::size_t NamesLeft;  // once the workers have read every folder below p
    };
    const Case cases[] = {
        {"unchanged", [](const TempFolder&) {}, 17, 0},
        {"entry added", [](const TempFolder& t) { t.AddFile("p/s3/new", 4); }, 17, 0},
        {"entry removed", [](const TempFolder& t) { std::remove(t.Make("p/s3/f").c_str()); }, 17,
         0},
        {"entries changed, times set back", ChangeWithTimesSetBack, 18, 0},
        {"folder removed", [](const TempFolder& t) { std::filesystem::remove_all(t.Make("p/s3")); },
         15, 1},
        {"another folder at its name",
         [](const TempFolder& t) {
             std::filesystem::rename(t.Make("p/s3"), t.Make("p/old3"));
             t.AddFolder("p/s3");
             t.AddFolder("p/s3/e");
             t.AddFile("p/s3/e/y", 3);
         },
         19, 0},
    };
    const NameCollator collator;
    for (const Case& c : cases) {
        for (const std::size_t workers : {std::size_t{0}, GetParam()}) {
            SCOPED_TRACE(testing::Message() << c.Name << ", " << workers << " workers");
            MakeEightFolders(true);
            const auto fs = NewFileSystem(workers);
            CountedFolder counted;
            ASSERT_TRUE(fs->StartCountFolders("D:\\p", collator)
                            ->Finish([](std::size_t) { return true; }, counted));
            EXPECT_EQ(counted.Folders, 17u);
            // Each folder below p that holds one; none where no worker reads ahead.
            EXPECT_EQ(fs->CountedNamesKept(), workers == 0 ? 0u : 8u);
            c.Change(temp_);
            // Read ahead for a search still open: the walk takes those listings as read.
            TSearchRec around;
            ASSERT_EQ(fs->FindFirst("D:\\p\\*.*", faAnyFile, around), kFindOk);
            if (workers > 0) {
                AwaitWorkers(*fs, c.Listings);
                EXPECT_EQ(fs->CountedNamesKept(), c.NamesLeft);
            }
            EXPECT_EQ(Walk(*fs, "D:\\p", SearchDetail::Full),
                      Walk(*NewFileSystem(0), "D:\\p", SearchDetail::Full));
            fs->FindClose(around);
        }
    }
}

// Whatever the number of threads and of CPUs, walks of a tree of odd names and sizes give the
// same records in the same order, and agree with find.
TEST_P(HostReadAheadTest, EveryThreadCountGivesTheSameWalk) {
    const std::string made = Output("python3 '" + MakeTreeTool() + "' '" + temp_.Make("t") +
                                    "' --weird --huge 2 --folders 150 --files 1500 --seed 3");
    ASSERT_TRUE(made.starts_with("folders=")) << made;
    const auto walk = [&](ReadAhead::Workers workers, SearchDetail detail) {
        return Walk(*NewFileSystem(std::move(workers)), "D:\\t", detail);
    };
    // As many workers as CPUs: the walk never looks at a read it waits for.
    ReadAhead::Workers crowded = ReadAhead::Workers::Fixed(GetParam());
    crowded.Cpus = GetParam();
    for (const SearchDetail detail : {SearchDetail::Kind, SearchDetail::Full}) {
        const auto alone = walk(ReadAhead::Workers::Fixed(0), detail);
        EXPECT_EQ(walk(ReadAhead::Workers::Fixed(GetParam()), detail), alone);
        EXPECT_EQ(walk(crowded, detail), alone);
        if (detail == SearchDetail::Full) {
            std::size_t files = 0;
            for (const auto& [path, entry] : FindBelow(temp_.Make("t"))) files += !entry.Folder;
            std::size_t listed = 0;
            for (const auto& [folder, record] : alone)
                listed += (std::get<1>(record) & faDirectory) == 0;
            EXPECT_EQ(listed, files);
        }
    }
}

// A stop (the program waits for input) while workers read ahead: once their calls return none
// is reading, no folder of the walk's is open and nothing stays cached.
TEST_P(HostReadAheadTest, StopDuringReadAheadLeavesNothingRunningOrOpen) {
    const std::string made = Output("python3 '" + MakeTreeTool() + "' '" + temp_.Make("t") +
                                    "' --folders 3000 --files 3000 --depth 6 --seed 5");
    ASSERT_TRUE(made.starts_with("folders=")) << made;
    const int before = DescriptorsBelow(temp_.Path());
    const auto fs = NewFileSystem(GetParam());
    for (const SearchDetail detail : {SearchDetail::Kind, SearchDetail::Full}) {
        EXPECT_FALSE(List(*fs, "D:\\t\\*.*", detail).empty());
        fs->Idle(false);
        // Idle itself does not wait for the workers: each lets go once its call returns, and
        // one that no longer counts as reading holds no folder.
        for (int i = 0; i < 20000 && fs->ReadAheadBusy() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(fs->ReadAheadBusy(), 0u);
        EXPECT_EQ(fs->CachedListings(), 0u);
        EXPECT_EQ(DescriptorsBelow(temp_.Path()), before);
    }
}

// The descriptors a whole walk leaves behind (folders read ahead, those the walk went through,
// those it left for the workers to close) are all closed once the program waits for input,
// inside a command or between two.
TEST_P(HostReadAheadTest, WalkOfManyFoldersLeavesNothingOpenOnceIdle) {
    const std::string made = Output("python3 '" + MakeTreeTool() + "' '" + temp_.Make("t") +
                                    "' --folders 600 --files 600 --depth 6 --seed 7");
    ASSERT_TRUE(made.starts_with("folders=")) << made;
    const int before = DescriptorsBelow(temp_.Path());
    const auto fs = NewFileSystem(GetParam());
    for (const bool nested : {true, false}) {
        SCOPED_TRACE(nested ? "inside a command" : "between two");
        EXPECT_GT(Walk(*fs, "D:\\t", SearchDetail::Full).size(), 1200u);
        fs->Idle(nested);
        for (int i = 0; i < 20000 && fs->ReadAheadBusy() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(DescriptorsBelow(temp_.Path()), before);
    }
}

// Threads the system refuses (a limit of tasks) are done without: the walk goes on with the
// workers it got, or with none, and gives the same records; so does the nested count, whose
// threads start the same way.
TEST_P(HostReadAheadTest, ThreadsRefusedLeaveTheWalkAsItIs) {
    const std::string made = Output("python3 '" + MakeTreeTool() + "' '" + temp_.Make("t") +
                                    "' --weird --folders 150 --files 1500 --seed 4");
    ASSERT_TRUE(made.starts_with("folders=")) << made;
    const auto alone = Walk(*NewFileSystem(0), "D:\\t", SearchDetail::Full);
    const std::size_t folders =
        1 +
        static_cast<std::size_t>(std::count_if(alone.begin(), alone.end(), [](const auto& record) {
            const std::string& name = std::get<0>(record.second);
            return (std::get<1>(record.second) & faDirectory) != 0 && name != "." && name != "..";
        }));
    const NameCollator collator;
    for (const ThreadRefusal& c : kThreadRefusals) {
        SCOPED_TRACE(c.Name);
        int starts = 0;
        std::size_t granted = 0;
        const auto fs = NewFileSystem(GetParam(), [&](std::function<void()> work) {
            if (c.Refuses(++starts)) return false;
            ++granted;
            std::thread(std::move(work)).detach();
            return true;
        });
        EXPECT_EQ(Walk(*fs, "D:\\t", SearchDetail::Full), alone);
        EXPECT_EQ(starts, static_cast<int>(GetParam()));
        EXPECT_EQ(fs->ReadAheadThreads(), granted);
        CountedFolder counted;
        const std::size_t walkThreads = granted;
        const std::unique_ptr<FolderCount> count = fs->StartCountFolders("D:\\t", collator);
        // With no thread granted the caller counts, in Finish.
        EXPECT_EQ(count->InBackground(), granted > walkThreads);
        ASSERT_TRUE(count->Finish([](std::size_t) { return true; }, counted));
        EXPECT_EQ(counted.Folders, folders);
        EXPECT_EQ(starts, 2 * static_cast<int>(GetParam()));
    }
}

// Reads that wait in the kernel for storage (told by the thread's counts, injected) start
// workers beyond the base, as the system grants them and up to the most; reads that return at
// once start none, nor do reads whose thread page-faulted meanwhile or slept reading nothing
// from storage. Where storage is not counted, the sleeps alone tell. The walk is the same
// whatever.
TEST_P(HostReadAheadTest, ReadsThatWaitInTheKernelStartMoreWorkers) {
    const std::string made = Output("python3 '" + MakeTreeTool() + "' '" + temp_.Make("t") +
                                    "' --folders 1000 --files 1000 --depth 3 --seed 7");
    ASSERT_TRUE(made.starts_with("folders=")) << made;
    const std::size_t below = std::stoul(made.substr(8)) - 1;  // the folders below t
    const auto alone = Walk(*NewFileSystem(0), "D:\\t", SearchDetail::Full);
    const std::size_t base = GetParam();
    const std::size_t most = base + 4;
    struct Case {
        const char* Name;
        std::size_t Refused;          // the first start the system refuses, counted from 1; 0: none
        bool Waits;                   // every read's thread switched
        bool Faults;                  // every read's thread page-faulted
        bool Grows;                   // the workers grow beyond the base
        std::optional<bool> Storage;  // every read's thread read storage; nothing: not counted
    };
    const Case cases[] = {
        {"reads return at once", 0, false, false, false, false},
        {"reads wait", 0, true, false, true, true},
        {"reads wait, the first thread more refused", base + 1, true, false, false, true},
        {"reads wait and fault", 0, true, true, false, true},
        {"reads sleep for a lock", 0, true, false, false, false},
        {"reads wait, storage not counted", 0, true, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ReadAhead::Workers workers;
        workers.Base = base;
        workers.Most = most;
        workers.SlowRead = std::chrono::nanoseconds(0);
        const auto switches = std::make_shared<std::atomic<std::uint64_t>>(0);
        workers.CountWaits = [switches, c] {
            const std::uint64_t count = ++*switches;
            return ThreadCounts{c.Waits ? count : 0, c.Faults ? count : 0,
                                c.Storage.value_or(false) ? count : 0, c.Storage.has_value()};
        };
        std::atomic<std::size_t> starts = 0;
        std::atomic<std::size_t> granted = 0;
        const auto fs = NewFileSystem(workers, [&](std::function<void()> work) {
            if (++starts == c.Refused) return false;
            ++granted;
            std::thread(std::move(work)).detach();
            return true;
        });
        // The workers read the whole tree ahead before the walk goes on.
        EXPECT_FALSE(List(*fs, "D:\\t\\*.*").empty());
        AwaitWorkers(*fs, below);
        EXPECT_EQ(Walk(*fs, "D:\\t", SearchDetail::Full), alone);
        const bool waited = c.Waits && !c.Faults && c.Storage != false;
        EXPECT_EQ(waited, c.Grows || c.Refused > 0);
        if (c.Grows) {
            EXPECT_GT(granted.load(), base);
        }
        EXPECT_LE(granted.load(), most);
        EXPECT_EQ(starts.load(), waited ? std::max(c.Refused, granted.load()) : base)
            << "none tried after a refusal";
        EXPECT_EQ(fs->ReadAheadThreads(), granted.load());
    }
}

// A file system destroyed while its workers read: each ends once its call returns, touching
// nothing of the file system, and lets go of every folder it held.
TEST_P(HostReadAheadTest, DestroyedWhileWorkersReadTheyEndAndLetGo) {
    const std::string made = Output("python3 '" + MakeTreeTool() + "' '" + temp_.Make("t") +
                                    "' --folders 1500 --files 1500 --depth 8 --seed 6");
    ASSERT_TRUE(made.starts_with("folders=")) << made;
    const int before = DescriptorsBelow(temp_.Path());
    const auto running = std::make_shared<std::atomic<int>>(0);
    const auto start = [running](std::function<void()> work) {
        ++*running;
        std::thread([running, work = std::move(work)]() mutable {
            work();
            work = nullptr;  // the pool's state with it
            --*running;
        }).detach();
        return true;
    };
    for (const SearchDetail detail : {SearchDetail::Kind, SearchDetail::Full}) {
        auto fs = NewFileSystem(GetParam(), start);
        EXPECT_FALSE(List(*fs, "D:\\t\\*.*", detail).empty());
        fs.reset();
        for (int i = 0; i < 20000 && *running > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(*running, 0);
        EXPECT_EQ(DescriptorsBelow(temp_.Path()), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, HostReadAheadTest, ::testing::Values(1, 2, 15),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
