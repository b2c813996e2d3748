// The top-level folder summary on the in-memory volume: row 1 and one row per direct
// sub-folder, the totals, the masks, dot names, the beep and the completion box.
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <chrono>
#include <thread>

#include "FolderClicks.h"
#include "WindowFixture.h"
#include "WorkedExample.h"
#include "support/PaintRecorder.h"

namespace {

using Table = std::vector<std::vector<std::string>>;
const std::vector<std::string> kHeader = {"Drive C:\\", "Sub-Folders", "Files", "File-Size (MB)"};
const std::vector<std::string> kEmptyRow = {"", "", "", ""};

class TopFolderSummaryTest : public WindowFixture {
  protected:
    void OpenFolder(const std::string& path) {
        ::OpenFolder(Get<DirectoryListBox>("DirectoryListBox1"), path);
    }
    void Start() { Click("BtnGo"); }
    std::vector<std::string> Totals() const {
        return {Caption("lblFolders"), Caption("lblFiles"), Caption("lblBytes")};
    }
    // Lets the test look at each entry the walk of the summary hands over.
    void WatchWalk(
        const std::function<void(const std::string& path, const TSearchRec& info)>& watch) {
        Form->Ftw1.OnProcessFile = [walk = Form->Ftw1.OnProcessFile, watch](
                                       const std::string& path, const TSearchRec& info) {
            const Action goOn = walk(path, info);
            watch(path, info);
            return goOn;
        };
    }
};

class WorkedExampleTest : public TopFolderSummaryTest {
  protected:
    void SetUp() override {
        AddWorkedExample(Volume);
        Open();
        OpenFolder("C:\\Data");
    }
};

const Table kExampleRows = {kHeader,
                            {"\\Data", "2", "1", "2.00"},
                            {"X", "1", "2", "0.50"},
                            {"Y", "NO SUBS", "1", "1.00"},
                            kEmptyRow};

TEST_F(WorkedExampleTest, RowsAndTotals) {
    Start();
    EXPECT_EQ(Rows(), kExampleRows);
    EXPECT_EQ(Totals(), (std::vector<std::string>{"1", "4", "3.42 MB"}));
}

// When Y's walk begins, the file totals still read as X's walk left them.
TEST_F(WorkedExampleTest, LabelsWhenTheSecondWalkBegins) {
    std::vector<std::string> atY;
    WatchWalk([&](const std::string& path, const TSearchRec&) {
        if (path == "C:\\Data\\Y" && atY.empty()) atY = Totals();
    });
    Start();
    EXPECT_EQ(atY, (std::vector<std::string>{"1", "1", "2.44 MB"}));
}

TEST_F(WorkedExampleTest, RowsThenCursorThenBeepThenBoxThenExport) {
    auto& exportButton = Get<QPushButton>("Export_Button");
    ASSERT_FALSE(exportButton.isEnabled());
    bool checked = false;
    App.OnBox = [&] {
        checked = true;
        EXPECT_EQ(Rows(), kExampleRows);
        EXPECT_FALSE(App.Cursor().Shown());
        EXPECT_EQ(App.Beeps, 1);
        EXPECT_FALSE(exportButton.isEnabled());
        auto* box = Form->findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
        EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Ok));
    };
    Start();
    EXPECT_TRUE(checked);
    ASSERT_EQ(App.Boxes.size(), 1u);
    EXPECT_EQ(App.Boxes[0].Icon, QMessageBox::Information);
    EXPECT_EQ(App.Boxes[0].Title, "Information");
    EXPECT_EQ(App.Boxes[0].Text, "Operation complete!");
    EXPECT_EQ(App.Boxes[0].Buttons, QMessageBox::Ok);
    EXPECT_TRUE(exportButton.isEnabled());
}

TEST_F(WorkedExampleTest, ResultsStayWhenTheWindowIsActivatedAgain) {
    Start();
    const std::vector<std::string> totals = Totals();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QApplication::processEvents();
    EXPECT_EQ(Rows(), kExampleRows);
    EXPECT_EQ(Totals(), totals);
}

TEST_F(WorkedExampleTest, TwoStartsGiveTheSameResults) {
    Start();
    Start();
    EXPECT_EQ(Rows(), kExampleRows);
    EXPECT_EQ(Totals(), (std::vector<std::string>{"1", "4", "3.42 MB"}));
    EXPECT_EQ(App.Beeps, 2);
}

TEST_F(WorkedExampleTest, RowsComeFromTheWorkingFolderWhateverTheFolderListShows) {
    Volume.AddFile("C:\\Other\\e.txt", 1024000);
    ASSERT_EQ(Volume.SetCurrentDirectory("C:\\Other"), kFindOk);
    Start();
    EXPECT_EQ(Rows(), (Table{kHeader, {"\\Data", "", "1", "1.00"}, kEmptyRow}));
}

// The summary handles no events until it ends, yet a row written meanwhile reaches the screen
// with the next frame: here the frame that falls due while Y is walked.
TEST_F(WorkedExampleTest, RowsAndLabelsArePaintedWhileTheSummaryRuns) {
    PaintRecorder grid(*Grid().viewport());
    PaintRecorder folders(Get<QLabel>("lblFolders"));
    bool inY = false;
    QRegion gridAtD, foldersAtD;
    WatchWalk([&](const std::string& path, const TSearchRec& info) {
        if (path == "C:\\Data\\Y" && !inY) {
            inY = true;
            grid.Clear();
            folders.Clear();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (info.Name == "d.txt") {
            gridAtD = grid.Painted();
            foldersAtD = folders.Painted();
        }
    });
    Start();
    // Grid row 3 is Y's, model row 2; the folder total changed as Y's walk began.
    const QRect rowOfY = Grid().visualRect(Grid().model()->index(2, 0));
    ASSERT_FALSE(rowOfY.isEmpty());
    EXPECT_TRUE(gridAtD.contains(rowOfY));
    EXPECT_FALSE(foldersAtD.isEmpty());
}

// An error inside the summary ends it in the error box and leaves the window usable.
TEST_F(WorkedExampleTest, AnErrorLeavesAUsableWindow) {
    WatchWalk([](const std::string&, const TSearchRec& info) {
        if (info.Name == "b.txt") throw std::runtime_error("Disk gone");
    });
    Start();
    ASSERT_EQ(App.Boxes.size(), 1u);
    EXPECT_EQ(App.Boxes[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(App.Boxes[0].Text, "Disk gone.");
    EXPECT_EQ(App.Beeps, 0);
    EXPECT_FALSE(App.Cursor().Shown());
    EXPECT_FALSE(Get<QPushButton>("Export_Button").isEnabled());
    EXPECT_EQ(Cell(0, 2), "X");
}

// The file totals change only with a file: a walk that meets none leaves them as they were.
TEST_F(TopFolderSummaryTest, LabelsStayThroughAWalkWithoutFiles) {
    Volume.AddFile("C:\\Data\\X\\a", 1024000);
    Volume.AddFolder("C:\\Data\\Y\\Inner");
    Volume.AddFile("C:\\Data\\Z\\b", 1024000);
    Open();
    OpenFolder("C:\\Data");
    std::vector<std::string> atZ;
    WatchWalk([&](const std::string& path, const TSearchRec&) {
        if (path == "C:\\Data\\Z" && atZ.empty()) atZ = Totals();
    });
    Start();
    EXPECT_EQ(atZ, (std::vector<std::string>{"1", "0", "0.98 MB"}));
    EXPECT_EQ(Totals(), (std::vector<std::string>{"1", "2", "1.95 MB"}));
}

TEST_F(TopFolderSummaryTest, DriveRootIsSearchedWithSingleSeparators) {
    Volume.AddFile("C:\\a.txt", 10);
    Volume.AddFile("C:\\X\\b.txt", 20);
    Open();
    Volume.ClearSearchLog();
    Start();
    const std::vector<std::string> expected = {"C:\\*.*", "C:\\*.*", "C:\\X\\*.*"};
    EXPECT_EQ(Volume.SearchLog(), expected);
    EXPECT_EQ(Form->SearchSpec, "C:\\*.*");
    EXPECT_EQ(Form->CurrentPath, "C:\\X");
    // The root lists no "." first: the file comes first, so an empty row ends the grid.
    EXPECT_EQ(Rows(),
              (Table{kHeader, {"\\", "1", "1", "0.00"}, {"X", "NO SUBS", "1", "0.00"}, kEmptyRow}));
}

TEST_F(TopFolderSummaryTest, FirstEntryASubFolderLeavesNoEmptyRow) {
    Volume.AddFile("C:\\X\\b.txt", 1024000);
    Volume.AddFolder("C:\\Y");
    Volume.AddFile("C:\\a.txt", 2048000);
    Open();
    Start();
    EXPECT_EQ(Rows(), (Table{kHeader,
                             {"\\", "2", "1", "2.00"},
                             {"X", "NO SUBS", "1", "1.00"},
                             {"Y", "NO SUBS", "", "NO FILES"}}));
}

TEST_F(TopFolderSummaryTest, EmptyWorkingFolder) {
    Volume.AddFolder("C:\\Empty");
    Open();
    OpenFolder("C:\\Empty");
    Start();
    EXPECT_EQ(Rows(), (Table{kHeader, {"\\Empty", "", "0", ""}, kEmptyRow}));
    EXPECT_EQ(Totals(), (std::vector<std::string>{"0", "0", "0.00 MB"}));
    EXPECT_EQ(App.Beeps, 1);
}

TEST_F(TopFolderSummaryTest, SubFoldersButNoFile) {
    Volume.AddFolder("C:\\Data\\A\\Inner");
    Volume.AddFolder("C:\\Data\\B");
    Open();
    OpenFolder("C:\\Data");
    Start();
    EXPECT_EQ(Rows(), (Table{kHeader,
                             {"\\Data", "2", "0", ""},
                             {"A", "1", "", "NO FILES"},
                             {"B", "NO SUBS", "", "NO FILES"},
                             kEmptyRow}));
    EXPECT_EQ(Totals(), (std::vector<std::string>{"1", "0", "0.00 MB"}));
}

TEST_F(TopFolderSummaryTest, WorkingFolderThatCannotBeListed) {
    Volume.AddFile("C:\\Data\\a.txt", 100);
    Volume.AddFile("C:\\Data\\X\\b.txt", 100);
    Open();
    OpenFolder("C:\\Data");
    Volume.SetUnreadable("C:\\Data");
    Start();
    EXPECT_EQ(Rows(), (Table{kHeader, {"\\Data", "", "0", ""}, kEmptyRow}));
    EXPECT_EQ(Totals(), (std::vector<std::string>{"0", "0", "0.00 MB"}));
    EXPECT_EQ(App.Beeps, 1);
    EXPECT_EQ(App.Boxes.size(), 1u);
    EXPECT_EQ(Volume.OpenSearchCount(), 0u);
}

TEST_F(TopFolderSummaryTest, SubFolderThatCannotBeListed) {
    Volume.AddFile("C:\\Data\\Locked\\a.txt", 100);
    Volume.SetUnreadable("C:\\Data\\Locked");
    Open();
    OpenFolder("C:\\Data");
    Start();
    EXPECT_EQ(Rows()[2], (std::vector<std::string>{"Locked", "NO SUBS", "", "NO FILES"}));
}

// Hidden entries count on this host: only "." and ".." are passed over.
TEST_F(TopFolderSummaryTest, DotNamesAreCountedEverywhere) {
    Volume.AddFile("C:\\Data\\.profile", 1024000, faArchive | faHidden);
    Volume.AddFile("C:\\Data\\.cache\\.lock", 1024000, faArchive | faHidden);
    Volume.AddFile("C:\\Data\\.cache\\.git\\config", 1024000);
    Volume.AddEntry("C:\\Data\\Src", faDirectory | faHidden, 0);
    Volume.AddFile("C:\\Data\\Src\\.hidden", 2048000, faArchive | faHidden);
    Open();
    OpenFolder("C:\\Data");
    Start();
    EXPECT_EQ(Rows(), (Table{kHeader,
                             {"\\Data", "2", "1", "1.00"},
                             {".cache", "1", "2", "2.00"},
                             {"Src", "NO SUBS", "1", "2.00"},
                             kEmptyRow}));
    EXPECT_EQ(Totals(), (std::vector<std::string>{"1", "4", "4.88 MB"}));
}

// In the working folder a file must carry one of the six low bits; inside a walk any entry
// that is not a folder is a file.
TEST_F(TopFolderSummaryTest, EntriesWithoutTheLowBitsCountOnlyInsideSubFolders) {
    constexpr std::int32_t kHighBitOnly = 0x80;
    Volume.AddEntry("C:\\Data\\odd", kHighBitOnly, 1024000);
    Volume.AddEntry("C:\\Data\\X\\odd", kHighBitOnly, 1024000);
    Open();
    OpenFolder("C:\\Data");
    Start();
    EXPECT_EQ(Rows()[1], (std::vector<std::string>{"\\Data", "1", "0", ""}));
    EXPECT_EQ(Rows()[2], (std::vector<std::string>{"X", "NO SUBS", "1", "1.00"}));
    EXPECT_EQ(Caption("lblFiles"), "1");
}

TEST_F(TopFolderSummaryTest, SubFolderOfEmptyFilesShowsTheirNumber) {
    Volume.AddFile("C:\\Data\\X\\a", 0);
    Volume.AddFile("C:\\Data\\X\\b", 0);
    Open();
    OpenFolder("C:\\Data");
    Start();
    EXPECT_EQ(Rows()[2], (std::vector<std::string>{"X", "NO SUBS", "2", "0.00"}));
    EXPECT_EQ(Caption("lblFiles"), "2");
}

// The rows divide by 1,024,000, the size label by 1,048,576.
TEST_F(TopFolderSummaryTest, RowsAndLabelDivideDifferently) {
    const struct {
        std::int64_t Size;
        std::string Row;
        std::string Label;
    } cases[] = {{1048576, "1.02", "1.00 MB"}, {1024000, "1.00", "0.98 MB"}};
    Volume.AddFolder("C:\\Data\\X");
    Open();
    OpenFolder("C:\\Data");
    for (const auto& c : cases) {
        Volume.Remove("C:\\Data\\X");
        Volume.AddFile("C:\\Data\\X\\f", c.Size);
        Start();
        EXPECT_EQ(Cell(3, 2), c.Row) << c.Size;
        EXPECT_EQ(Caption("lblBytes"), c.Label) << c.Size;
    }
}

TEST_F(TopFolderSummaryTest, TotalsStayExactPastDoublePrecision) {
    const std::int64_t big = (std::int64_t{1} << 60) + 1;
    Volume.AddFile("C:\\Data\\a", big);
    Volume.AddFile("C:\\Data\\X\\b", big);
    Volume.AddFile("C:\\Data\\X\\c", 1);
    Open();
    OpenFolder("C:\\Data");
    Start();
    // 2^61 + 3 needs 62 significant bits.
    EXPECT_EQ(Form->SummaryBytes.Digits(), "2305843009213693955");
}

// The mask comes from the whole text of the mask field: 22 lets no volume label through.
TEST_F(TopFolderSummaryTest, MaskFromTheMaskFieldText) {
    const struct {
        const char* Text;
        std::int32_t Mask;
        std::string Files;
    } cases[] = {{"*.*", 22, "1"}, {"*.txt", 63, "2"}, {"", 63, "2"}, {"*.* ", 63, "2"}};
    Volume.AddFile("C:\\Data\\X\\plain", 1024000);
    Volume.AddEntry("C:\\Data\\X\\label", faVolumeID, 1024000);
    Open();
    OpenFolder("C:\\Data");
    for (const auto& c : cases) {
        Get<QLineEdit>("File_Mask").setText(c.Text);
        Start();
        EXPECT_EQ(Form->SearchAttr, c.Mask) << '"' << c.Text << '"';
        EXPECT_EQ(Cell(2, 2), c.Files) << '"' << c.Text << '"';
    }
}

}  // namespace
