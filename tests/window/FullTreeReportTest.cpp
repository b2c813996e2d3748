// The full-tree report on the in-memory volume: one row per folder, the totals, the log file,
// the masks, Stop, the log option, failures of the walk and of the log, and a close mid-scan.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "FolderClicks.h"
#include "WindowFixture.h"
#include "WorkedExample.h"
#include "controls/DirectoryListBox.h"
#include "controls/DriveComboBox.h"
#include "controls/KindButton.h"
#include "controls/RadioGroup.h"
#include "platform/host/writer/HostFileWriter.h"
#include "support/PaintRecorder.h"
#include "support/TempFolder.h"
#include "window/ScanPump.h"

namespace {

using Table = std::vector<std::vector<std::string>>;
const std::vector<std::string> kHeader = {"Drive C:\\", "Sub-Folders", "Files", "File-Size (MB)"};
const std::string kLogPath = "C:\\Program\\results.txt";
const std::string kOldLog = "an earlier log\r\n";

class FullTreeReportTest : public WindowFixture {
  protected:
    // Opens the window with "Show all Folders" checked, on `folder`.
    void OpenOn(const std::string& folder) {
        Open();
        OpenFolder(Get<DirectoryListBox>("DirectoryListBox1"), folder);
        Click("Folder_check");
    }
    // "Only specific files" with `mask` typed into the mask field.
    void TypeMask(const std::string& mask) {
        QTest::mouseClick(Get<RadioGroup>("Option_Group").Button(1), Qt::LeftButton);
        auto& field = Get<QLineEdit>("File_Mask");
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, QString::fromStdString(mask));
    }
    void Start() { Click("BtnGo"); }
    std::vector<std::string> Totals() const {
        return {Caption("lblFiles"), Caption("lblFolders"), Caption("lblBytes")};
    }
    bool LogWritten() const { return Writer.Files.contains(kLogPath); }
    const std::string& LogFile() { return Writer.Files[kLogPath]; }

    // Runs `action` right after the scanner reported the file or entered the folder `path`,
    // as if the user acted in the pump between two steps of the walk; an empty action is none.
    void AtFile(const std::string& path, std::function<void()> action) {
        HookScanner();
        fileActions_[path] = std::move(action);
    }
    void AtFolder(const std::string& path, std::function<void()> action) {
        HookScanner();
        folderActions_[path] = std::move(action);
    }
    // The window as every end of a scan leaves it.
    void ExpectIdle() {
        const auto& start = Get<KindButton>("BtnGo");
        EXPECT_EQ(start.text(), "&Start");
        EXPECT_TRUE(start.IsDefault());
        EXPECT_FALSE(App.Cursor().Shown());
        EXPECT_FALSE(Form->TreeScanner1.SearchInProgress());
        EXPECT_TRUE(Form->updatesEnabled());
        EXPECT_TRUE(Get<QComboBox>("DriveComboBox1").isEnabled());
    }

  private:
    using Actions = std::map<std::string, std::function<void()>>;

    void HookScanner() {
        if (hooked_) return;
        hooked_ = true;
        TTreeScanner& scanner = Form->TreeScanner1;
        scanner.OnFileFound = Hook(scanner.OnFileFound, fileActions_);
        scanner.OnDirectoryFound = Hook(scanner.OnDirectoryFound, folderActions_);
    }
    static TNotifyEvent Hook(const TNotifyEvent& handler, const Actions& actions) {
        return [handler, &actions](TTreeScanner& sender) {
            handler(sender);
            const auto found = actions.find(sender.FileFound());
            if (found != actions.end() && found->second) found->second();
        };
    }

    bool hooked_ = false;
    Actions fileActions_;
    Actions folderActions_;
};

// C:\Data with a.txt, X (b.txt, Z with c.txt) and Y (d.txt).
class WorkedExampleTest : public FullTreeReportTest {
  protected:
    void SetUp() override {
        AddWorkedExample(Volume);
        OpenOn("C:\\Data");
    }
};

const Table kExampleRows = {kHeader,
                            {"Data", "3", "1", "2.00"},
                            {"X", "1", "1", "0.50"},
                            {"Z", "NO SUBS", "1", "0.00"},
                            {"Y", "NO SUBS", "1", "1.00"}};

const std::string kExampleLog =
    "----C:\\Data\\----\r\nC:\\Data\\a.txt\r\n"
    "----C:\\Data\\X\\----\r\nC:\\Data\\X\\b.txt\r\n"
    "----C:\\Data\\X\\Z\\----\r\nC:\\Data\\X\\Z\\c.txt\r\n"
    "----C:\\Data\\Y\\----\r\nC:\\Data\\Y\\d.txt\r\n";

TEST_F(WorkedExampleTest, RowsTotalsAndLog) {
    Click("Check_Log");
    Start();
    EXPECT_EQ(Rows(), kExampleRows);
    EXPECT_EQ(Totals(), (std::vector<std::string>{"4", "4", "3.50 MB"}));
    EXPECT_EQ(LogFile(), kExampleLog);
    EXPECT_TRUE(Get<QWidget>("Export_Button").isEnabled());
    ExpectIdle();
}

// A program on a folder that no drive maps (a copy in /dev/shm): the label shows the folder's
// host path and the log goes there, never to the root of C:.
TEST_F(WorkedExampleTest, ProgramFolderOnNoDrive) {
    Volume.SetResultsFolder("/dev/shm/copy/");
    Click("Check_Log");
    EXPECT_EQ(Caption("Log_Path"), "/dev/shm/copy/results.txt");
    Start();
    EXPECT_EQ(Writer.Files,
              (std::map<std::string, std::string>{{"/dev/shm/copy/results.txt", kExampleLog}}));
}

// The log on the disk, by the host's writer, in a program folder given by its host path: a
// link at results.txt is replaced by the log and its target left alone; a read-only log is
// refused, also for root, and stays as it was.
TEST_F(FullTreeReportTest, LogOnTheDiskThroughTheHostWriter) {
    const TempFolder program;
    program.AddFolder("other");
    std::ofstream(program.Make("other/important.txt")) << "important";
    program.AddLink("results.txt", program.Make("other/important.txt"));
    Volume.SetResultsFolder(program.Path() + "/");
    AddWorkedExample(Volume);
    HostFileWriter disk;
    Open(disk);
    OpenFolder(Get<DirectoryListBox>("DirectoryListBox1"), "C:\\Data");
    Click("Folder_check");
    Click("Check_Log");
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    Start();
    EXPECT_TRUE(App.Boxes.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(
        std::filesystem::symlink_status(program.Make("results.txt"))));
    EXPECT_EQ(read(program.Make("results.txt")), kExampleLog);
    EXPECT_EQ(read(program.Make("other/important.txt")), "important");

    std::filesystem::permissions(program.Make("results.txt"), std::filesystem::perms::owner_read);
    Start();
    ASSERT_EQ(App.Boxes.size(), 1u);
    EXPECT_EQ(App.Boxes[0].Text.toStdString(),
              "Cannot write the file " + program.Make("results.txt") + ": Access is denied.");
    EXPECT_EQ(read(program.Make("results.txt")), kExampleLog);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(program.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(WorkedExampleTest, WindowWhileTheScanRuns) {
    std::vector<std::string> captionsInX;
    bool cancelKind = false, drivesEnabled = true;
    Table rowsAtY;
    AtFile("C:\\Data\\X\\b.txt", [&] {
        captionsInX.push_back(Get<KindButton>("BtnGo").text().toStdString());
        cancelKind = Get<KindButton>("BtnGo").IsCancel();
        drivesEnabled = Get<QComboBox>("DriveComboBox1").isEnabled();
    });
    AtFolder("C:\\Data\\Y\\", [&] {
        for (int row = 0; row < 6; ++row) {
            rowsAtY.emplace_back();
            for (int col = 0; col < 4; ++col) rowsAtY.back().push_back(Cell(col, row));
        }
    });
    Start();
    EXPECT_EQ(captionsInX, std::vector<std::string>{"Stop"});
    EXPECT_TRUE(cancelKind);
    EXPECT_FALSE(drivesEnabled);
    // Y's row before its files, and the open row below it; the grid shows the rows written
    // since the last frame with the next one.
    EXPECT_EQ(rowsAtY, (Table{kHeader,
                              kExampleRows[1],
                              kExampleRows[2],
                              kExampleRows[3],
                              {"Y", "NO SUBS", "", "NO FILES"},
                              {"", "", "", ""}}));
}

// The drive selector is off while the scan runs; the focus it had comes back to it at the end,
// unless the user moved the focus on meanwhile.
TEST_F(WorkedExampleTest, TheDriveSelectorGetsItsFocusBack) {
    QWidget* focusedInTheScan = nullptr;
    bool movesOn = false;
    AtFile("C:\\Data\\X\\b.txt", [&] {
        focusedInTheScan = QApplication::focusWidget();
        if (movesOn) Grid().setFocus(Qt::MouseFocusReason);
    });
    auto& drives = Get("DriveComboBox1");
    drives.setFocus(Qt::TabFocusReason);
    Press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(focusedInTheScan, &Get("DirectoryListBox1"));
    EXPECT_EQ(QApplication::focusWidget(), &drives);
    ExpectIdle();

    movesOn = true;
    Press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), &Grid());
    // From any other control the focus stays where it is.
    movesOn = false;
    Get("Folder_check").setFocus(Qt::TabFocusReason);
    Press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), &Get("Folder_check"));
}

// Rows and totals reach the screen with the frame that falls due: here when Z is done.
TEST_F(WorkedExampleTest, RowsAndTotalsArePaintedWhileTheScanRuns) {
    PaintRecorder grid(*Grid().viewport());
    PaintRecorder folders(Get<QLabel>("lblFolders"));
    QRegion gridAtY, foldersAtY;
    AtFile("C:\\Data\\X\\Z\\c.txt", [&] {
        grid.Clear();
        folders.Clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    AtFolder("C:\\Data\\Y\\", [&] {
        gridAtY = grid.Painted();
        foldersAtY = folders.Painted();
    });
    Start();
    // Z's row is grid row 3, model row 2.
    const QRect rowOfZ = Grid().visualRect(Grid().model()->index(2, 0));
    ASSERT_FALSE(rowOfZ.isEmpty());
    EXPECT_TRUE(gridAtY.contains(rowOfZ));
    EXPECT_FALSE(foldersAtY.isEmpty());
}

TEST_F(WorkedExampleTest, SecondPressOnlyStops) {
    int starts = 0;
    AtFolder("C:\\Data\\", [&] { ++starts; });
    AtFile("C:\\Data\\a.txt", [&] { Start(); });
    Start();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Rows(), (Table{kHeader, {"Data", "0", "1", "2.00"}}));
    ExpectIdle();
}

TEST_F(WorkedExampleTest, EscStopsWhileAFoldersFilesAreReported) {
    Volume.AddFile("C:\\Data\\X\\b2.txt", 1024000);
    Click("Check_Log");
    AtFile("C:\\Data\\X\\b.txt", [&] { Press(Qt::Key_Escape); });
    Start();
    // X's other file still counts; Z and Y are never entered. X keeps its nested count.
    EXPECT_EQ(Rows(), (Table{kHeader, {"Data", "1", "1", "2.00"}, {"X", "1", "2", "1.50"}}));
    EXPECT_EQ(Totals(), (std::vector<std::string>{"3", "2", "3.50 MB"}));
    EXPECT_EQ(LogFile(),
              "----C:\\Data\\----\r\nC:\\Data\\a.txt\r\n"
              "----C:\\Data\\X\\----\r\nC:\\Data\\X\\b.txt\r\nC:\\Data\\X\\b2.txt\r\n");
    ExpectIdle();
}

// The pump is paced, not given up: a click that comes while X is reported, whose visit takes
// longer than the pace, waits only for the next folder.
TEST_F(WorkedExampleTest, StopClickedDuringTheScanActsAtTheNextFolder) {
    AtFolder("C:\\Data\\X\\", [&] {
        QMetaObject::invokeMethod(
            Form.get(), [this] { Start(); }, Qt::QueuedConnection);
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * ScanPump::kPaceMs));
    });
    Start();
    EXPECT_EQ(Rows(), (Table{kHeader, {"Data", "1", "1", "2.00"}, {"X", "1", "1", "0.50"}}));
    ExpectIdle();
}

TEST_F(WorkedExampleTest, StopWaitingBeforeTheWalkBegins) {
    Click("Check_Log");
    Start();
    const std::vector<std::string> before = Totals();
    QMetaObject::invokeMethod(
        Form.get(), [this] { Start(); }, Qt::QueuedConnection);
    Start();
    EXPECT_EQ(Rows(), Table{kHeader});
    EXPECT_EQ(Totals(), before);
    EXPECT_EQ(LogFile(), "");
    ExpectIdle();
}

TEST_F(WorkedExampleTest, LogOptionOffLeavesAnEarlierLog) {
    Writer.Files[kLogPath] = kOldLog;
    Start();
    EXPECT_EQ(LogFile(), kOldLog);
}

// The option is read when the walk is over.
TEST_F(WorkedExampleTest, LogOptionToggledDuringTheScan) {
    for (const bool checkedAtStart : {false, true}) {
        Writer.Files.clear();
        if (Get<QCheckBox>("Check_Log").isChecked() != checkedAtStart) Click("Check_Log");
        AtFolder("C:\\Data\\Y\\", [&] { Click("Check_Log"); });
        Start();
        EXPECT_EQ(LogWritten(), !checkedAtStart) << checkedAtStart;
        AtFolder("C:\\Data\\Y\\", nullptr);
    }
}

TEST_F(WorkedExampleTest, LogThatCannotBeWritten) {
    Writer.Files[kLogPath] = kOldLog;
    Writer.Failing.insert(kLogPath);
    Click("Check_Log");
    Start();
    ASSERT_EQ(App.Boxes.size(), 1u);
    EXPECT_EQ(App.Boxes[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(App.Boxes[0].Text.contains(QString::fromStdString(kLogPath)));
    EXPECT_EQ(LogFile(), kOldLog);
    EXPECT_EQ(Rows(), kExampleRows);
    EXPECT_TRUE(Get<QWidget>("Export_Button").isEnabled());
    ExpectIdle();
}

// A log on a drive that cannot be written is named by its drive path, as the log option shows it.
TEST_F(WorkedExampleTest, LogOnADriveIsNamedByItsDrivePath) {
    const TempFolder drive;
    Volume.AddDrive('e', DiskSpace{1, 512, 100, 200});
    Volume.MapToHost('e', drive.Path());
    Volume.SetResultsFolder("E:\\Prog\\");
    Writer.Failing.insert(drive.Make("Prog/results.txt"));
    Click("Check_Log");
    EXPECT_EQ(Caption("Log_Path"), "E:\\Prog\\results.txt");
    Start();
    ASSERT_EQ(App.Boxes.size(), 1u);
    EXPECT_EQ(App.Boxes[0].Text, "Cannot write the file E:\\Prog\\results.txt: Access is denied.");
}

TEST_F(WorkedExampleTest, ErrorDuringTheWalk) {
    Writer.Files[kLogPath] = kOldLog;
    Click("Check_Log");
    AtFile("C:\\Data\\X\\b.txt", [] { throw std::runtime_error("The walk broke"); });
    Start();
    ASSERT_EQ(App.Boxes.size(), 1u);
    EXPECT_EQ(App.Boxes[0].Text, "The walk broke.");
    // The rows written so far stay, the open row goes; no log, no Export from this scan.
    EXPECT_EQ(Rows(), (Table{kHeader, {"Data", "3", "1", "2.00"}, {"X", "1", "1", "0.50"}}));
    EXPECT_EQ(LogFile(), kOldLog);
    EXPECT_FALSE(Get<QWidget>("Export_Button").isEnabled());
    ExpectIdle();

    AtFile("C:\\Data\\X\\b.txt", nullptr);
    Start();
    EXPECT_EQ(Rows(), kExampleRows);
}

// The nested count lists each folder of an unchanging tree once, whatever its depth: one
// folder-only walk of the start serves every row.
TEST_F(WorkedExampleTest, NestedCountVisitsEachFolderOnce) {
    std::vector<std::string> nested;
    const TNotifyEvent count = Form->TreeScanner2.OnDirectoryFound;
    Form->TreeScanner2.OnDirectoryFound = [&](TTreeScanner& sender) {
        count(sender);
        nested.push_back(sender.FileFound());
    };
    Start();
    EXPECT_EQ(nested, (std::vector<std::string>{"C:\\Data\\", "C:\\Data\\X\\", "C:\\Data\\X\\Z\\",
                                                "C:\\Data\\Y\\"}));
    EXPECT_EQ(Rows(), kExampleRows);
}

TEST_F(WorkedExampleTest, CloseDuringTheNestedCount) {
    Writer.Files[kLogPath] = kOldLog;
    Click("Check_Log");
    int nestedAfterClose = 0;
    bool closed = false;
    const TNotifyEvent count = Form->TreeScanner2.OnDirectoryFound;
    Form->TreeScanner2.OnDirectoryFound = [&](TTreeScanner& sender) {
        count(sender);
        if (closed) {
            ++nestedAfterClose;
        } else if (sender.FileFound() == "C:\\Data\\X\\") {
            closed = true;
            Click("BitBtn1");
        }
    };
    Start();
    EXPECT_EQ(nestedAfterClose, 0);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Form->FolderCount, 1);
    EXPECT_EQ(LogFile(), kOldLog);
    EXPECT_FALSE(Form->TreeScanner1.SearchInProgress());
}

// The nested count of the start as if on threads, over after so many of the scan's events:
// the scan goes on meanwhile, its events wait for the count and are handed on in order, so
// rows, totals and log are as the folder-only scanner's count gives them.
class CountedWorkedExampleTest : public FullTreeReportTest,
                                 public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        Volume.CountPolls = GetParam();
        AddWorkedExample(Volume);
        OpenOn("C:\\Data");
    }
};

TEST_P(CountedWorkedExampleTest, RowsTotalsAndLogAsWalked) {
    Click("Check_Log");
    int walked = 0;
    Form->TreeScanner2.OnDirectoryFound = [&](TTreeScanner&) { ++walked; };
    std::size_t linesAtC = 0;
    AtFile("C:\\Data\\X\\Z\\c.txt", [&] { linesAtC = LogLines().size(); });
    Start();
    EXPECT_EQ(Rows(), kExampleRows);
    EXPECT_EQ(Totals(), (std::vector<std::string>{"4", "4", "3.50 MB"}));
    EXPECT_EQ(LogFile(), kExampleLog);
    EXPECT_EQ(walked, 0);
    // c.txt is the scan's sixth event: held while the count was not over by then.
    EXPECT_EQ(linesAtC, GetParam() < 6 ? 6u : 0u);
    ExpectIdle();
}

// A count over after 0 or 3 polls has ended before b.txt; one over after 1,000 has not, so Esc
// comes while the window still shows the count under way, where the folder-only scanner would
// have taken it before a.txt: the scan ends, as shown, with the starting folder's files.
TEST_P(CountedWorkedExampleTest, EscStopsWhileAFoldersFilesAreReported) {
    Volume.AddFile("C:\\Data\\X\\b2.txt", 1024000);
    Click("Check_Log");
    AtFile("C:\\Data\\X\\b.txt", [&] { Press(Qt::Key_Escape); });
    Start();
    const std::string startLog = "----C:\\Data\\----\r\nC:\\Data\\a.txt\r\n";
    if (GetParam() < 1000) {
        EXPECT_EQ(Rows(), (Table{kHeader, {"Data", "1", "1", "2.00"}, {"X", "1", "2", "1.50"}}));
        EXPECT_EQ(Totals(), (std::vector<std::string>{"3", "2", "3.50 MB"}));
        EXPECT_EQ(LogFile(), startLog +
                                 "----C:\\Data\\X\\----\r\nC:\\Data\\X\\b.txt\r\n"
                                 "C:\\Data\\X\\b2.txt\r\n");
    } else {
        EXPECT_EQ(Rows(), (Table{kHeader, {"Data", "0", "1", "2.00"}}));
        EXPECT_EQ(Totals(), (std::vector<std::string>{"1", "1", "2.00 MB"}));
        EXPECT_EQ(LogFile(), startLog);
    }
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(OverAfter, CountedWorkedExampleTest, ::testing::Values(0, 3, 1000));

// No way changes the drive while the scan runs: another drive's mount point opened in the
// folder list does nothing, while folders of the same drive still open.
TEST_F(FullTreeReportTest, NoDriveChangeThroughTheFolderListDuringTheScan) {
    AddWorkedExample(Volume);
    Volume.AddEntry("C:\\mnt\\d", faDirectory | faReparsePoint, 0);
    Volume.AddDrive('d', DiskSpace{8, 512, 1000, 2000});
    OpenOn("C:\\Data");
    auto& folders = Get<DirectoryListBox>("DirectoryListBox1");
    std::string openedInTheScan;
    AtFile("C:\\Data\\a.txt", [&] {
        OpenFolder(folders, "C:\\mnt");
        ASSERT_EQ(folders.EntryPath(2), "C:\\mnt\\d");
        const QPoint at = folders.EntryRect(2).center();
        QTest::mousePress(folders.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(folders.viewport(), Qt::LeftButton, {}, at);
        openedInTheScan = folders.Directory();
    });
    Start();
    EXPECT_EQ(openedInTheScan, "C:\\mnt");
    EXPECT_TRUE(App.Boxes.empty());
    EXPECT_EQ(Get<DriveComboBox>("DriveComboBox1").Drive(), 'c');
    EXPECT_EQ(Rows(), kExampleRows);
    ExpectIdle();
}

TEST_F(FullTreeReportTest, DriveRootAndFoldersWithoutFilesOrSubFolders) {
    Volume.AddFolder("C:\\Empty");
    Volume.AddFile("C:\\Full\\f.bin", 512000);
    Open();
    Click("Folder_check");
    Start();
    EXPECT_EQ(Rows(), (Table{kHeader,
                             {"\\", "2", "", "NO FILES"},
                             {"Empty", "NO SUBS", "", "NO FILES"},
                             {"Full", "NO SUBS", "1", "0.50"}}));
}

TEST_F(FullTreeReportTest, StartingFolderWithoutSubFolders) {
    Volume.AddFile("C:\\Leaf\\f.bin", 10);
    OpenOn("C:\\Leaf");
    Start();
    EXPECT_EQ(Rows(), (Table{kHeader, {"Leaf", "0", "1", "0.00"}}));
}

TEST_F(FullTreeReportTest, FilesWhoseSecondLookupFails) {
    Volume.AddFile("C:\\Data\\a.txt", 1024000);
    Volume.AddFile("C:\\Data\\b.txt", 1024000);
    Volume.FailLookups("C:\\Data\\a.txt");
    Volume.FailLookups("C:\\Data\\b.txt");
    OpenOn("C:\\Data");
    Click("Check_Log");
    Start();
    EXPECT_EQ(Rows(), (Table{kHeader, {"Data", "0", "0", "0.00"}}));
    EXPECT_EQ(Totals(), (std::vector<std::string>{"2", "1", "0.00 MB"}));
    EXPECT_EQ(LogFile(), "----C:\\Data\\----\r\nC:\\Data\\a.txt\r\nC:\\Data\\b.txt\r\n");
}

// A mask reaches files only: every folder is entered and counted whatever its name.
TEST_F(FullTreeReportTest, Masks) {
    Volume.AddFile("C:\\Data\\a.txt", 1024000);
    Volume.AddFile("C:\\Data\\B.TXT", 1024000);
    Volume.AddFile("C:\\Data\\c.doc", 1024000);
    Volume.AddFile("C:\\Data\\notes.txt\\d.doc", 1024000);
    struct Case {
        std::string Mask;
        Table Rows;
        std::vector<std::string> Totals;
        std::size_t LogLines;
    };
    const Case cases[] = {
        {"*.txt",
         {kHeader, {"Data", "1", "2", "2.00"}, {"notes.txt", "NO SUBS", "", "NO FILES"}},
         {"2", "2", "2.00 MB"},
         4},
        {"",
         {kHeader, {"Data", "1", "", "NO FILES"}, {"notes.txt", "NO SUBS", "", "NO FILES"}},
         {"0", "2", "0.00 MB"},
         2},
    };
    OpenOn("C:\\Data");
    for (const Case& c : cases) {
        TypeMask(c.Mask);
        Start();
        EXPECT_EQ(Rows(), c.Rows) << c.Mask;
        EXPECT_EQ(Totals(), c.Totals) << c.Mask;
        EXPECT_EQ(LogLines().size(), c.LogLines) << c.Mask;
    }
}

// The tree changes while the scan runs: each row's Sub-Folders cell ends counting the
// folders the scan entered below it, as the rows that follow it show.
struct ChangeCase {
    const char* Name;
    std::vector<std::string> MoreFolders;  // besides the worked example
    std::string At;                        // the file after whose report the tree changes
    std::function<void(MemoryVolume&)> Change;
    Table NamesAndSubFolders;  // below the header
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.Name;
}

// How the nested count of the start runs: walked by the folder-only scanner, or counted as if
// on threads, over after so many of the scan's events (-1: none).
constexpr int kWalked = -1;

class ChangingTreeTest : public FullTreeReportTest,
                         public ::testing::WithParamInterface<std::tuple<ChangeCase, int>> {};

TEST_P(ChangingTreeTest, SubFolderCellsCountWhatTheScanEntered) {
    const ChangeCase& c = std::get<0>(GetParam());
    const int polls = std::get<1>(GetParam());
    if (polls != kWalked) Volume.CountPolls = polls;
    AddWorkedExample(Volume);
    for (const std::string& folder : c.MoreFolders) Volume.AddFolder(folder);
    OpenOn("C:\\Data");
    AtFile(c.At, [&] { c.Change(Volume); });
    Start();
    Table got;
    for (int row = 1; row < Grid().RowCount(); ++row) got.push_back({Cell(0, row), Cell(1, row)});
    EXPECT_EQ(got, c.NamesAndSubFolders);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangingTreeTest,
    ::testing::Combine(
        ::testing::Values(
            ChangeCase{
                "FolderMadeInAFolderNotYetEntered",
                {},
                "C:\\Data\\X\\b.txt",
                [](MemoryVolume& v) { v.AddFolder("C:\\Data\\Y\\New"); },
                {{"Data", "4"}, {"X", "1"}, {"Z", "NO SUBS"}, {"Y", "1"}, {"New", "NO SUBS"}}},
            ChangeCase{"FolderRemovedBeforeItsParentIsEntered",
                       {},
                       "C:\\Data\\a.txt",
                       [](MemoryVolume& v) { v.Remove("C:\\Data\\X\\Z"); },
                       {{"Data", "2"}, {"X", "NO SUBS"}, {"Y", "NO SUBS"}}},
            ChangeCase{"SubTreeMadeBelowWrittenRows",
                       {},
                       "C:\\Data\\X\\b.txt",
                       [](MemoryVolume& v) { v.AddFolder("C:\\Data\\X\\Z\\W\\V"); },
                       {{"Data", "5"},
                        {"X", "3"},
                        {"Z", "2"},
                        {"W", "1"},
                        {"V", "NO SUBS"},
                        {"Y", "NO SUBS"}}},
            ChangeCase{"FirstOfTwoSubFoldersRemoved",
                       {"C:\\Data\\X\\A\\B"},
                       "C:\\Data\\a.txt",
                       [](MemoryVolume& v) { v.Remove("C:\\Data\\X\\A"); },
                       {{"Data", "3"}, {"X", "1"}, {"Z", "NO SUBS"}, {"Y", "NO SUBS"}}},
            ChangeCase{"SubFolderRenamed",
                       {"C:\\Data\\X\\Z\\In"},
                       "C:\\Data\\a.txt",
                       [](MemoryVolume& v) {
                           v.Remove("C:\\Data\\X\\Z");
                           v.AddFolder("C:\\Data\\X\\Q");
                       },
                       {{"Data", "3"}, {"X", "1"}, {"Q", "NO SUBS"}, {"Y", "NO SUBS"}}},
            ChangeCase{"NothingChanges",
                       {"C:\\Data\\X\\A\\B"},
                       "C:\\Data\\a.txt",
                       [](MemoryVolume&) {},
                       {{"Data", "5"},
                        {"X", "3"},
                        {"A", "1"},
                        {"B", "NO SUBS"},
                        {"Z", "NO SUBS"},
                        {"Y", "NO SUBS"}}}),
        ::testing::Values(kWalked, 0, 3, 1000)),
    [](const ::testing::TestParamInfo<std::tuple<ChangeCase, int>>& info) {
        const int polls = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).Name) +
               (polls == kWalked ? "Walked" : "CountedOverAfter" + std::to_string(polls));
    });

// A deep chain of folders: each row counts the folders below it, and the scan bears it.
TEST_F(FullTreeReportTest, DeepChainOfFolders) {
    constexpr int kDepth = 2000;
    std::string path = "C:\\D";
    for (int level = 1; level <= kDepth; ++level) {
        Volume.AddFile(path + "\\f", 10);
        path += "\\d";
    }
    OpenOn("C:\\D");
    Start();
    ASSERT_EQ(Grid().RowCount(), kDepth + 1);
    EXPECT_EQ(Rows()[1], (std::vector<std::string>{"D", "1999", "1", "0.00"}));
    EXPECT_EQ(Rows()[2], (std::vector<std::string>{"d", "1998", "1", "0.00"}));
    EXPECT_EQ(Rows()[kDepth], (std::vector<std::string>{"d", "NO SUBS", "1", "0.00"}));
    EXPECT_EQ(Totals(), (std::vector<std::string>{"2,000", "2,000", "0.02 MB"}));
}

// 64-bit sums: a file past 4 GiB, a tree past 2 GiB in all, and grouped counts.
TEST_F(FullTreeReportTest, BigTreesAndGroupedTotals) {
    for (int i = 0; i < 1000; ++i) Volume.AddFile("C:\\Many\\f" + std::to_string(i), 0);
    Volume.AddFile("C:\\Many\\Huge\\disk.img", 5'000'000'000);
    OpenOn("C:\\Many");
    Start();
    EXPECT_EQ(Rows(),
              (Table{kHeader, {"Many", "1", "1000", "0.00"}, {"Huge", "NO SUBS", "1", "4882.81"}}));
    EXPECT_EQ(Totals(), (std::vector<std::string>{"1,001", "2", "4882.81 MB"}));
}

}  // namespace
