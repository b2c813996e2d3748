// The folder summary over a made tree on the host: each sub-folder's row and the totals
// agree with what find lists, and with the totals of the full-tree report.
#include <QCheckBox>

#include "WindowFixture.h"
#include "controls/DirectoryListBox.h"
#include "platform/NameCodec.h"
#include "platform/host/reader/HostFileSystem.h"
#include "support/HostTree.h"
#include "support/TempFolder.h"

namespace {

struct TreeCounts {
    std::int64_t Folders = 0;
    std::int64_t Files = 0;
    std::int64_t Bytes = 0;
};

// What find lists: the working folder's own files, and each direct sub-folder's tree.
struct Expected {
    std::int64_t SubFolders = 0;
    TreeCounts Own;
    std::map<std::string, TreeCounts> Trees;  // by program name
    TreeCounts All;                           // the files everywhere; the folders in the trees
};

Expected FromFind(const std::string& folder) {
    Expected expected;
    for (const auto& [path, entry] : FindBelow(folder)) {
        const std::size_t slash = path.find('/');
        if (slash == std::string::npos && entry.Folder) {
            ++expected.SubFolders;
            expected.Trees[DecodeName(path)];
            continue;
        }
        TreeCounts& counts = slash == std::string::npos
                                 ? expected.Own
                                 : expected.Trees[DecodeName(path.substr(0, slash))];
        if (entry.Folder) {
            ++counts.Folders;
            ++expected.All.Folders;
        } else {
            ++counts.Files;
            counts.Bytes += entry.Size;
            ++expected.All.Files;
            expected.All.Bytes += entry.Size;
        }
    }
    return expected;
}

std::string SizeText(std::int64_t bytes) {
    return FixedText(static_cast<long double>(bytes) * MBFactor, 10, 2, Separators{});
}

class SummaryHostTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        temp_ = new TempFolder;
        const std::string made = Output("python3 '" + MakeTreeTool() + "' '" + temp_->Make("tree") +
                                        "' --weird --huge 2 --folders 300 --files 3000");
        ASSERT_TRUE(made.starts_with("folders=")) << made;
    }
    static void TearDownTestSuite() { delete temp_; }

    void SetUp() override {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        form_ = std::make_unique<TMain_Form>(
            MainServices{files_, regional_, clock_, collator_, app_, writer_});
        form_->show();
        const std::optional<DrivePath> tree =
            MountTable::ReadHost().DrivePathOf(temp_->Make("tree"));
        ASSERT_TRUE(tree);
        folder_ = FormatDrivePath(*tree);
        form_->findChild<DirectoryListBox*>("DirectoryListBox1")->SetDirectory(folder_);
    }

    void Start() { QTest::mouseClick(form_->findChild<QAbstractButton*>("BtnGo"), Qt::LeftButton); }
    const StringGrid& Grid() const { return *form_->findChild<StringGrid*>("StringGrid1"); }

    static TempFolder* temp_;
    HostFileSystem files_;
    FixedRegionalSettings regional_;
    FixedClock clock_;
    NameCollator collator_{"en_US"};
    RecordingServices app_;
    MemoryWriter writer_;
    std::unique_ptr<TMain_Form> form_;
    std::string folder_;  // the tree as a drive path
};

TempFolder* SummaryHostTest::temp_ = nullptr;

TEST_F(SummaryHostTest, RowsAndTotalsAgreeWithFind) {
    const Expected expected = FromFind(temp_->Make("tree"));
    ASSERT_GT(expected.All.Bytes, std::int64_t{4} << 30);
    Start();
    ASSERT_EQ(app_.Boxes.size(), 1u);
    ASSERT_EQ(app_.Boxes[0].Text, "Operation complete!");

    const StringGrid& grid = Grid();
    EXPECT_EQ(grid.Cell(0, 1), folder_.substr(2));
    EXPECT_EQ(grid.Cell(1, 1), IntegerText(expected.SubFolders));
    EXPECT_EQ(grid.Cell(2, 1), IntegerText(expected.Own.Files));
    // A row per sub-folder, then the empty row.
    ASSERT_EQ(grid.RowCount(), 3 + static_cast<int>(expected.Trees.size()));
    for (int row = 2; row < grid.RowCount() - 1; ++row) {
        const auto found = expected.Trees.find(grid.Cell(0, row));
        ASSERT_NE(found, expected.Trees.end()) << grid.Cell(0, row);
        const TreeCounts& tree = found->second;
        SCOPED_TRACE(found->first);
        EXPECT_EQ(grid.Cell(1, row), tree.Folders == 0 ? "NO SUBS" : IntegerText(tree.Folders));
        EXPECT_EQ(grid.Cell(2, row), tree.Files == 0 ? "" : IntegerText(tree.Files));
        EXPECT_EQ(grid.Cell(3, row), tree.Files == 0 ? "NO FILES" : SizeText(tree.Bytes));
    }
    EXPECT_EQ(form_->SummaryFolders, expected.All.Folders);
    EXPECT_EQ(form_->SummaryFiles, expected.All.Files);
    EXPECT_EQ(form_->SummaryBytes, expected.All.Bytes);
}

TEST_F(SummaryHostTest, TotalsEqualTheFullTreeReport) {
    Start();
    const long double files = form_->SummaryFiles;
    const ByteTotal bytes = form_->SummaryBytes;
    QTest::mouseClick(form_->findChild<QCheckBox*>("Folder_check"), Qt::LeftButton);
    Start();
    EXPECT_EQ(form_->FileCount, files);
    EXPECT_EQ(form_->TotalBytes, bytes);
}

}  // namespace
