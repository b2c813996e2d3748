// The command and the window on the same tree: the window's scan and Export, and the command's
// text, byte for byte (the clock injected into both), in both modes and with masks, on the
// in-memory volume's Windows-style cases and on a made tree of the host.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

#include "WindowAndCommandFixture.h"
#include "platform/host/base/CoarseClock.h"
#include "platform/host/reader/HostFileSystem.h"
#include "support/HostTree.h"
#include "support/StampWait.h"
#include "support/TempFolder.h"

namespace {

struct Case {
    const char* Mode;
    std::string Mask;
};

const Case kCases[] = {
    {"summary", "*.*"}, {"summary", "*.txt"}, {"full", "*.*"},
    {"full", "*.TXT"},  {"full", "*a*"},      {"full", ""},
};

class CommandWindowTest : public WindowAndCommandFixture {
  protected:
    // What the window's Export writes after a scan of `folder` in the case's mode and mask.
    std::string WindowText(FileSystem& files, const std::string& folder, const Case& c) {
        const auto form = Scanned(files, folder, std::string(c.Mode) == "full", c.Mask);
        app_.OnDialog = [](QDialog& shown) {
            auto& dialog = dynamic_cast<QFileDialog&>(shown);
            dialog.setResult(QDialog::Rejected);
            dialog.show();
            auto& name = *dialog.findChild<QLineEdit*>("fileNameEdit");
            name.clear();
            QTest::keyClicks(&name, "export.txt");
            QTest::mouseClick(
                dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save),
                Qt::LeftButton);
            return dialog.result();
        };
        Click(*form, "Export_Button");
        app_.OnDialog = nullptr;
        return writer_.Files.size() == 1 ? writer_.Files.begin()->second : "(not exported)";
    }

    std::string CommandText(FileSystem& files, const std::string& folder, const Case& c) {
        Standard.clear();
        const CommandRun run = RunOn(files, {c.Mode, folder, "--mask", c.Mask});
        // The unreadable folder is named, and its scan says that its totals are short.
        const bool named =
            run.Errors == "brackenfell: cannot read 'C:\\Data\\Locked': Access is denied\n";
        EXPECT_TRUE(run.Errors.empty() || named) << run.Errors;
        EXPECT_EQ(run.Status, named ? kExitIncomplete : kExitWritten);
        return Standard;
    }
};

// What a real disk cannot hold: entries in the order the test gives, volume labels, files
// with only high attribute bits, unreadable folders, files that vanish before their look-up,
// sizes past 4 GiB, names that hold the export's comma.
void AddWindowsCases(WindowVolume& volume, const TempFolder& programFolder) {
    volume.SetResultsFolder(programFolder.Path() + "/");
    volume.AddFolder("C:\\First");  // the root's first entry is a sub-folder
    volume.AddFile("C:\\First\\f.txt", 10);
    volume.AddFile("C:\\root.TXT", 1048576);
    volume.AddEntry("C:\\LABEL", faVolumeID, 0);
    volume.AddFile("C:\\Data\\a.txt", 2048000);
    volume.AddFile("C:\\Data\\huge.bin", std::int64_t{5} << 30);
    volume.AddEntry("C:\\Data\\odd", 0x80, 4096);  // none of the six low bits
    volume.AddFile("C:\\Data\\.hidden", 300);
    volume.AddFile("C:\\Data\\X\\b.txt", 512000);
    volume.AddFile("C:\\Data\\X\\Z\\c.txt", 0);
    volume.AddFile("C:\\Data\\X\\gone.txt", 77);
    volume.FailLookups("C:\\Data\\X\\gone.txt");
    volume.AddFile("C:\\Data\\X\\.dot\\inside.txt", 5);
    volume.AddFile("C:\\Data\\Y,1\\d.txt", 1024000);
    volume.AddEntry("C:\\Data\\Y,1\\dev", faSysFile, 0);
    volume.AddFolder("C:\\Data\\Empty");
    volume.AddFolder("C:\\Data\\Locked\\Inner");
    volume.SetUnreadable("C:\\Data\\Locked");
    volume.AddFile("C:\\Data\\Zeros\\z.txt", 0);
}

TEST_F(CommandWindowTest, SameTextOnTheInMemoryVolume) {
    TempFolder programFolder;
    WindowVolume volume;
    AddWindowsCases(volume, programFolder);
    for (const std::string folder : {"C:\\Data", "C:\\"}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(folder + " " + c.Mode + " " + c.Mask);
            const std::string window = WindowText(volume, folder, c);
            EXPECT_EQ(CommandText(volume, folder, c), window);
            EXPECT_NE(window.find("\r\nTOTAL:,"), std::string::npos) << window;
        }
    }
}

TEST_F(CommandWindowTest, SameTextOnAMadeTreeOfTheHost) {
    TempFolder temp;
    const std::string made = Output("python3 '" + MakeTreeTool() + "' '" + temp.Make("tree") +
                                    "' --weird --huge 2 --folders 200 --files 2000");
    ASSERT_TRUE(made.starts_with("folders=")) << made;
    HostFileSystem files;
    const std::optional<DrivePath> tree = MountTable::ReadHost().DrivePathOf(temp.Make("tree"));
    ASSERT_TRUE(tree);
    const std::string folder = FormatDrivePath(*tree);
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.Mode) + " " + c.Mask);
        const std::string window = WindowText(files, folder, c);
        EXPECT_EQ(CommandText(files, folder, c), window);
        // A row per folder of the tree in the full-tree report.
        if (std::string(c.Mode) == "full") {
            EXPECT_GT(std::count(window.begin(), window.end(), '\n'), 200) << window;
        }
    }
}

// Where the rule lets the nested count's names stand for the read-ahead's listings (a tree
// stamped before the scan, no slack), the full-tree report is the same at every number of
// workers, with the count's names or without any.
TEST_F(CommandWindowTest, FullReportOfTheHostIsTheSameAtEveryWorkerCount) {
    TempFolder temp;
    const std::string made = Output("python3 '" + MakeTreeTool() + "' '" + temp.Make("tree") +
                                    "' --weird --folders 200 --files 2000 --seed 5");
    ASSERT_TRUE(made.starts_with("folders=")) << made;
    std::vector<std::string> folders = {temp.Make("tree")};
    for (const auto& [path, entry] : FindBelow(temp.Make("tree"))) {
        if (entry.Folder) folders.push_back(temp.Make("tree/" + path));
    }
    AwaitClockPast(folders);
    const std::optional<DrivePath> tree = MountTable::ReadHost().DrivePathOf(temp.Make("tree"));
    ASSERT_TRUE(tree);
    const Case full{"full", "*.*"};
    std::string alone;
    for (const std::size_t workers : {0u, 1u, 2u, 15u}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        HostFileSystem files(MountTable::ReadHost(), FolderChain::Openat2Available(),
                             ReuseRule(0, CoarseRealTime), ReadAhead::Workers::Fixed(workers));
        const std::string window = WindowText(files, FormatDrivePath(*tree), full);
        EXPECT_EQ(CommandText(files, FormatDrivePath(*tree), full), window);
        if (workers == 0) alone = window;
        EXPECT_EQ(window, alone);
    }
    EXPECT_GT(std::count(alone.begin(), alone.end(), '\n'), 200) << alone;
}

}  // namespace
