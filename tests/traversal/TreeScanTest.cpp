#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/NameCollator.h"
#include "platform/memory/MemoryVolume.h"
#include "support/SmallStack.h"
#include "traversal/TreeScan.h"

namespace {

// Counts the pumps and runs what a test wants a pending window event to do.
class FakePump : public EventPump {
  public:
    void ProcessMessages() override {
        ++Calls;
        if (OnPump) OnPump();
    }
    int Calls = 0;
    std::function<void()> OnPump;
};

// An event by kind ("Found", "File", "Done") with the FileFound it saw.
using Event = std::pair<std::string, std::string>;
using Events = std::vector<Event>;

class TreeScanTest : public ::testing::Test {
  protected:
    TreeScanTest() {
        scanner.OnDirectoryFound = Recorder("Found");
        scanner.OnFileFound = Recorder("File");
        scanner.OnDirectoryDone = Recorder("Done");
    }

    TNotifyEvent Recorder(const char* kind) {
        return [this, kind](TTreeScanner& sender) {
            ASSERT_EQ(&sender, &scanner);
            EXPECT_TRUE(sender.SearchInProgress());
            events.emplace_back(kind, sender.FileFound());
        };
    }

    Events Scan(const std::string& start, const std::string& mask = "*.*") {
        scanner.SetInitialDirectory(start);
        scanner.SetFileMask(mask);
        scanner.StartSearch();
        return events;
    }

    MemoryVolume volume;
    NameCollator collator{"en_US"};
    FakePump pump;
    TTreeScanner scanner{volume, collator, pump};
    Events events;
};

TEST_F(TreeScanTest, ReportsFilesFirstThenSubFoldersSortedWithFileFoundAtEachEvent) {
    volume.AddFile("C:\\A\\b.txt", 1);
    volume.AddFile("C:\\A\\A.doc", 1);
    volume.AddFolder("C:\\A\\Z");
    volume.AddFolder("C:\\A\\y");

    EXPECT_EQ(Scan("C:\\A\\"), (Events{{"Found", "C:\\A\\"},
                                       {"File", "C:\\A\\A.doc"},
                                       {"File", "C:\\A\\b.txt"},
                                       {"Found", "C:\\A\\y\\"},
                                       {"Done", "C:\\A\\y\\"},
                                       {"Found", "C:\\A\\Z\\"},
                                       {"Done", "C:\\A\\Z\\"},
                                       {"Done", "C:\\A\\Z\\"}}));
    EXPECT_EQ(pump.Calls, 3);
    EXPECT_FALSE(scanner.SearchInProgress());
    EXPECT_TRUE(scanner.FContinueSearch);
    EXPECT_EQ(scanner.FileFound(), "C:\\A\\Z\\");
}

TEST_F(TreeScanTest, DoneOfAFolderWithFilesOnlyHoldsItsLastFile) {
    volume.AddFile("C:\\A\\Sub\\2.txt", 1);
    volume.AddFile("C:\\A\\Sub\\1.txt", 1);

    EXPECT_EQ(Scan("C:\\A"), (Events{{"Found", "C:\\A\\"},
                                     {"Found", "C:\\A\\Sub\\"},
                                     {"File", "C:\\A\\Sub\\1.txt"},
                                     {"File", "C:\\A\\Sub\\2.txt"},
                                     {"Done", "C:\\A\\Sub\\2.txt"},
                                     {"Done", "C:\\A\\Sub\\2.txt"}}));
}

TEST_F(TreeScanTest, NormalisesTheInitialDirectory) {
    volume.AddFolder("C:\\Work");
    ASSERT_EQ(volume.SetCurrentDirectory("C:\\Work"), kFindOk);
    const struct {
        std::string given;
        std::string normalised;
    } cases[] = {
        {"", "C:\\Work\\"},
        {"C:", "C:\\"},
        {"C:\\Work", "C:\\Work\\"},
        {"C:\\Work\\", "C:\\Work\\"},
        {"C:\\Work\\\\", "C:\\Work\\\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        events.clear();
        const Events seen = Scan(c.given);
        EXPECT_EQ(scanner.InitialDirectory(), c.normalised);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), Event("Found", c.normalised));
    }
}

TEST_F(TreeScanTest, EmptyInitialDirectoryAtADriveRootKeepsItsSeparator) {
    ASSERT_EQ(volume.SetCurrentDirectory("C:\\"), kFindOk);
    Scan("");
    EXPECT_EQ(scanner.InitialDirectory(), "C:\\");
}

TEST_F(TreeScanTest, EmptyMaskReportsFoldersOnly) {
    volume.AddFile("C:\\R\\a.txt", 1);
    volume.AddFile("C:\\R\\S\\b.txt", 1);

    EXPECT_EQ(Scan("C:\\R", ""), (Events{{"Found", "C:\\R\\"},
                                         {"Found", "C:\\R\\S\\"},
                                         {"Done", "C:\\R\\S\\"},
                                         {"Done", "C:\\R\\S\\"}}));
}

TEST_F(TreeScanTest, NarrowMaskPicksFilesAndEntersEveryFolder) {
    volume.AddFile("C:\\R\\a.txt", 1);
    volume.AddFile("C:\\R\\a.doc", 1);
    volume.AddFile("C:\\R\\B.TXT", 1);
    volume.AddFile("C:\\R\\Docs\\c.txt", 1);
    volume.AddFolder("C:\\R\\notes.txt");

    EXPECT_EQ(Scan("C:\\R", "*.txt"), (Events{{"Found", "C:\\R\\"},
                                              {"File", "C:\\R\\a.txt"},
                                              {"File", "C:\\R\\B.TXT"},
                                              {"Found", "C:\\R\\Docs\\"},
                                              {"File", "C:\\R\\Docs\\c.txt"},
                                              {"Done", "C:\\R\\Docs\\c.txt"},
                                              {"Found", "C:\\R\\notes.txt\\"},
                                              {"Done", "C:\\R\\notes.txt\\"},
                                              {"Done", "C:\\R\\notes.txt\\"}}));
}

// A handler may set the properties while the search runs: the walk keeps its start and its
// way through the tree, and each folder's files are picked by the mask as it then stands.
TEST_F(TreeScanTest, PropertiesSetByAHandlerDuringTheSearch) {
    volume.AddFile("C:\\R\\a.txt", 1);
    volume.AddFile("C:\\R\\S\\T\\b.doc", 1);
    volume.AddFile("C:\\R\\S\\T\\c.txt", 1);
    volume.AddFile("C:\\R\\U\\d.doc", 1);
    volume.AddFolder("C:\\Other\\V");
    const TNotifyEvent record = scanner.OnDirectoryFound;
    scanner.OnDirectoryFound = [&](TTreeScanner& sender) {
        record(sender);
        if (sender.FileFound() == "C:\\R\\S\\T\\") {
            sender.SetInitialDirectory("C:\\Other");
            sender.SetFileMask("*.doc");
        }
    };

    EXPECT_EQ(Scan("C:\\R", "*.txt"), (Events{{"Found", "C:\\R\\"},
                                              {"File", "C:\\R\\a.txt"},
                                              {"Found", "C:\\R\\S\\"},
                                              {"Found", "C:\\R\\S\\T\\"},
                                              {"File", "C:\\R\\S\\T\\b.doc"},
                                              {"Done", "C:\\R\\S\\T\\b.doc"},
                                              {"Done", "C:\\R\\S\\T\\b.doc"},
                                              {"Found", "C:\\R\\U\\"},
                                              {"File", "C:\\R\\U\\d.doc"},
                                              {"Done", "C:\\R\\U\\d.doc"},
                                              {"Done", "C:\\R\\U\\d.doc"}}));
    EXPECT_EQ(scanner.InitialDirectory(), "C:\\Other");
}

TEST_F(TreeScanTest, ReportsHiddenAndSystemEntriesButNoVolumeLabel) {
    volume.AddEntry("C:\\LABEL", faVolumeID, 0);
    volume.AddFile("C:\\hidden.sys", 1, faHidden | faSysFile | faArchive);
    volume.AddFile("C:\\plain", 1, faReadOnly);
    volume.AddEntry("C:\\Secret", faDirectory | faHidden | faSysFile, 0);

    EXPECT_EQ(Scan("C:\\"), (Events{{"Found", "C:\\"},
                                    {"File", "C:\\hidden.sys"},
                                    {"File", "C:\\plain"},
                                    {"Found", "C:\\Secret\\"},
                                    {"Done", "C:\\Secret\\"},
                                    {"Done", "C:\\Secret\\"}}));
}

TEST_F(TreeScanTest, OrderIgnoresCaseAndKeepsNamesThatDifferOnlyInCase) {
    volume.AddFile("C:\\R\\makefile", 1);
    volume.AddFile("C:\\R\\b.txt", 1);
    volume.AddFile("C:\\R\\c.TXT", 1);
    volume.AddFile("C:\\R\\Makefile", 1);
    volume.AddFile("C:\\R\\A.doc", 1);

    EXPECT_EQ(Scan("C:\\R"), (Events{{"Found", "C:\\R\\"},
                                     {"File", "C:\\R\\A.doc"},
                                     {"File", "C:\\R\\b.txt"},
                                     {"File", "C:\\R\\c.TXT"},
                                     {"File", "C:\\R\\Makefile"},
                                     {"File", "C:\\R\\makefile"},
                                     {"Done", "C:\\R\\makefile"}}));
}

TEST_F(TreeScanTest, MaskWithASeparatorNamesNoFile) {
    volume.AddFile("C:\\R\\a.txt", 1);
    volume.AddFile("C:\\R\\S\\b.txt", 1);
    for (const std::string mask : {"S\\*.*", "..\\R\\*.*", "S/b.txt", "\\*.*"}) {
        SCOPED_TRACE(mask);
        events.clear();
        EXPECT_EQ(Scan("C:\\R", mask), (Events{{"Found", "C:\\R\\"},
                                               {"Found", "C:\\R\\S\\"},
                                               {"Done", "C:\\R\\S\\"},
                                               {"Done", "C:\\R\\S\\"}}));
    }
}

TEST_F(TreeScanTest, StopDuringAFileEventFinishesOpenFoldersAndEntersNoMore) {
    volume.AddFile("C:\\R\\D\\x", 1);
    volume.AddFile("C:\\R\\D\\y", 1);
    volume.AddFolder("C:\\R\\D\\Inner");
    volume.AddFolder("C:\\R\\E");
    scanner.OnFileFound = [this](TTreeScanner& sender) {
        events.emplace_back("File", sender.FileFound());
        sender.FContinueSearch = false;
    };

    EXPECT_EQ(Scan("C:\\R"), (Events{{"Found", "C:\\R\\"},
                                     {"Found", "C:\\R\\D\\"},
                                     {"File", "C:\\R\\D\\x"},
                                     {"File", "C:\\R\\D\\y"},
                                     {"Done", "C:\\R\\D\\y"},
                                     {"Done", "C:\\R\\D\\y"}}));
    // Inner and E are still called, and only pump.
    EXPECT_EQ(pump.Calls, 4);
    EXPECT_FALSE(scanner.SearchInProgress());
    EXPECT_FALSE(scanner.FContinueSearch);
}

TEST_F(TreeScanTest, StopByTheFirstPumpFiresNothing) {
    volume.AddFile("C:\\R\\S\\a", 1);
    pump.OnPump = [this] { scanner.FContinueSearch = false; };

    EXPECT_EQ(Scan("C:\\R"), Events{});
    EXPECT_EQ(pump.Calls, 1);
    EXPECT_FALSE(scanner.SearchInProgress());
}

TEST_F(TreeScanTest, UnreadableFolderIsEnteredAndDoneWithNothingBetween) {
    volume.AddFile("C:\\R\\U\\a.txt", 1);
    volume.AddFolder("C:\\R\\U\\V");
    volume.SetUnreadable("C:\\R\\U");

    EXPECT_EQ(Scan("C:\\R"), (Events{{"Found", "C:\\R\\"},
                                     {"Found", "C:\\R\\U\\"},
                                     {"Done", "C:\\R\\U\\"},
                                     {"Done", "C:\\R\\U\\"}}));
}

TEST_F(TreeScanTest, ExceptionFromAHandlerEndsTheSearchCleanly) {
    volume.AddFile("C:\\R\\S\\T\\a", 1);
    volume.AddFile("C:\\R\\S\\T\\b", 1);
    volume.AddFolder("C:\\R\\S\\U");
    scanner.OnFileFound = [this](TTreeScanner& sender) {
        events.emplace_back("File", sender.FileFound());
        throw std::runtime_error("handler failed");
    };

    EXPECT_THROW(Scan("C:\\R"), std::runtime_error);
    EXPECT_EQ(events, (Events{{"Found", "C:\\R\\"},
                              {"Found", "C:\\R\\S\\"},
                              {"Found", "C:\\R\\S\\T\\"},
                              {"File", "C:\\R\\S\\T\\a"}}));
    EXPECT_FALSE(scanner.SearchInProgress());
    EXPECT_EQ(volume.OpenSearchCount(), 0u);
}

// The handler's own state lives in its closure; it tells here when that closure is gone.
bool handlerGone = false;
struct HandlerState {
    ~HandlerState() { handlerGone = true; }
};

TEST_F(TreeScanTest, HandlerThatReplacesItsOwnEventRunsToItsEnd) {
    volume.AddFile("C:\\R\\a", 1);
    for (TNotifyEvent* event :
         {&scanner.OnDirectoryFound, &scanner.OnFileFound, &scanner.OnDirectoryDone}) {
        handlerGone = false;
        *event = [event, state = std::make_shared<HandlerState>()](TTreeScanner&) {
            TNotifyEvent* const self = event;
            *self = [](TTreeScanner&) {};
            // The rest of a handler still runs on what it captured.
            EXPECT_FALSE(handlerGone);
        };
        Scan("C:\\R");
        EXPECT_TRUE(handlerGone);
    }
}

// The walk uses no stack in proportion to the depth: a chain of folders far deeper than a
// eighth of a MiB of stack could hold as recursion is scanned whole, in order.
TEST_F(TreeScanTest, BearsAVeryDeepTreeOnASmallStack) {
    constexpr int kDepth = 3000;
    std::string path = "C:\\D";
    for (int level = 1; level < kDepth; ++level) path += "\\d";
    volume.AddFile(path + "\\leaf", 1);

    RunOnSmallStack(std::size_t{128} * 1024, [this] { Scan("C:\\D"); });
    ASSERT_EQ(events.size(), 2u * kDepth + 1);
    EXPECT_EQ(events[kDepth - 1], Event("Found", path + "\\"));
    EXPECT_EQ(events[kDepth], Event("File", path + "\\leaf"));
    EXPECT_EQ(events.back(), Event("Done", path + "\\leaf"));
    EXPECT_EQ(volume.OpenSearchCount(), 0u);
}

}  // namespace
