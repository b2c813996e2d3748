// The full-tree report over a made tree on the host, with odd names, links and huge files:
// every row, the totals and the log agree with what find lists of the same tree.
#include <QAbstractButton>
#include <QLabel>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FolderClicks.h"
#include "WindowFixture.h"
#include "platform/DrivePath.h"
#include "platform/FindError.h"
#include "platform/NameCodec.h"
#include "platform/host/reader/HostFileSystem.h"
#include "support/HostTree.h"
#include "support/TempFolder.h"

namespace {

// What find says of one folder: its own files (links among them, with their own size, as the
// scanner reports them) and the folders below it at any depth.
struct FolderFacts {
    int Files = 0;
    std::int64_t Bytes = 0;
    int FoldersBelow = 0;
};

std::string Parent(const std::string& relative) {
    const std::size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

// The drive path of a host path relative to the starting folder `start` (which ends in "\").
std::string DrivePathBelow(const std::string& start, const std::string& relative) {
    std::string path = start;
    for (std::size_t at = 0; at < relative.size();) {
        const std::size_t slash = std::min(relative.find('/', at), relative.size());
        if (at > 0) path += '\\';
        path += DecodeName(std::string_view(relative).substr(at, slash - at));
        at = slash + 1;
    }
    return path;
}

template <class T>
T& Child(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(name);
    if (found == nullptr) throw std::logic_error(std::string("no control ") + name);
    return *found;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

class FullTreeHostTest : public ::testing::Test {
  protected:
    FullTreeHostTest() { QGuiApplication::setQuitOnLastWindowClosed(false); }
    void SetUp() override {
        const std::string made = Output("python3 '" + MakeTreeTool() + "' '" + tree_ +
                                        "' --weird --huge 2 --folders 80 --files 800");
        ASSERT_TRUE(made.starts_with("folders=")) << made;
        found_ = FindBelow(tree_);
        const std::optional<DrivePath> start = MountTable::ReadHost().DrivePathOf(tree_);
        ASSERT_TRUE(start);
        start_ = FormatDrivePath(*start) + "\\";
    }
    void TearDown() override {
        // The tree's unreadable folder, so that the temporary folder can go.
        std::filesystem::permissions(tree_ + "/weird/locked", std::filesystem::perms::owner_all);
    }

    // Facts per folder, keyed by the relative host path ("" for the starting folder).
    std::map<std::string, FolderFacts> Facts() const {
        std::map<std::string, FolderFacts> facts{{"", {}}};
        for (const auto& [path, entry] : found_) {
            if (!entry.Folder) {
                ++facts[Parent(path)].Files;
                facts[Parent(path)].Bytes += entry.Size;
                continue;
            }
            facts[path];
            for (std::string up = path; !up.empty();) {
                up = Parent(up);
                ++facts[up].FoldersBelow;
            }
        }
        return facts;
    }

    TempFolder temp_;
    const std::string tree_ = temp_.Make("tree");
    std::map<std::string, FoundEntry> found_;
    std::string start_;
};

TEST_F(FullTreeHostTest, RowsTotalsAndLogAgreeWithFind) {
    HostFileSystem files;
    FixedRegionalSettings regional;
    FixedClock clock;
    const NameCollator collator("en_US");
    RecordingServices app;
    MemoryWriter writer;
    // The drive selector starts on the drive of the working folder: the tree's.
    ASSERT_EQ(files.SetCurrentDirectory(start_), kFindOk);
    TMain_Form form(MainServices{files, regional, clock, collator, app, writer});
    form.show();
    const auto click = [&](const char* name) {
        QTest::mouseClick(&Child<QAbstractButton>(form, name), Qt::LeftButton);
    };
    OpenFolder(Child<DirectoryListBox>(form, "DirectoryListBox1"),
               start_.substr(0, start_.size() - 1));
    click("Folder_check");
    click("Check_Log");
    click("BtnGo");
    ASSERT_TRUE(app.Boxes.empty()) << app.Boxes[0].Text.toStdString();

    // One log line per entry, each naming the entry by its decoded path.
    ASSERT_EQ(writer.Files.size(), 1u);
    const std::vector<std::string> log = Lines(writer.Files.begin()->second);
    std::multiset<std::string> expected{"----" + start_ + "----"};
    for (const auto& [path, entry] : found_) {
        const std::string drivePath = DrivePathBelow(start_, path);
        expected.insert(entry.Folder ? "----" + drivePath + "\\----" : drivePath);
    }
    EXPECT_EQ(std::multiset<std::string>(log.begin(), log.end()), expected);

    // The folder lines give the rows' order; each row holds what find says of its folder.
    std::map<std::string, std::string> relativeOf{{start_, ""}};
    for (const auto& [path, entry] : found_) {
        if (entry.Folder) relativeOf[DrivePathBelow(start_, path) + "\\"] = path;
    }
    const std::map<std::string, FolderFacts> facts = Facts();
    const Separators separators;
    const StringGrid& grid = Child<StringGrid>(form, "StringGrid1");
    int row = 0;
    for (const std::string& line : log) {
        if (!line.starts_with("----")) continue;
        ++row;
        const std::string folder = line.substr(4, line.size() - 8);
        const std::string relative = relativeOf.at(folder);
        const FolderFacts& fact = facts.at(relative);
        const std::string name = folder.substr(0, folder.size() - 1);
        EXPECT_EQ(grid.Cell(0, row), name.substr(name.rfind('\\') + 1)) << folder;
        const bool counted = row == 1 || fact.FoldersBelow > 0;
        EXPECT_EQ(grid.Cell(1, row), counted ? IntegerText(fact.FoldersBelow) : "NO SUBS")
            << folder;
        EXPECT_EQ(grid.Cell(2, row), fact.Files > 0 ? IntegerText(fact.Files) : "") << folder;
        EXPECT_EQ(grid.Cell(3, row),
                  fact.Files > 0 ? FixedText(fact.Bytes * MBFactor, 10, 2, separators) : "NO FILES")
            << folder;
    }
    EXPECT_EQ(row, static_cast<int>(facts.size()));
    EXPECT_EQ(grid.RowCount(), row + 1);

    const auto caption = [&](const char* name) {
        return Child<QLabel>(form, name).text().toStdString();
    };
    int fileCount = 0;
    std::int64_t bytes = 0;
    for (const auto& [path, fact] : facts) {
        fileCount += fact.Files;
        bytes += fact.Bytes;
    }
    EXPECT_GT(bytes, std::int64_t{4} << 30);
    EXPECT_EQ(caption("lblFiles"), GroupedText(fileCount, separators));
    EXPECT_EQ(caption("lblFolders"), GroupedText(facts.size(), separators));
    EXPECT_EQ(caption("lblBytes"), FixedText(bytes * MBFactor, 10, 2, separators) + " MB");
}

}  // namespace
