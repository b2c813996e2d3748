// The first show on the host when the folder the program was started in is gone by then, or
// lies deeper than a path can name: the window shows whole, with the folder list at that
// drive's root.
#include <fcntl.h>

#include <QScreen>
#include <filesystem>

#include "WindowFixture.h"
#include "controls/DirectoryListBox.h"
#include "platform/DrivePath.h"
#include "platform/FindError.h"
#include "platform/host/base/MountTable.h"
#include "platform/host/base/UniqueFd.h"
#include "platform/host/reader/HostFileSystem.h"
#include "support/HostTree.h"
#include "support/TempFolder.h"

namespace {

// The window on the host's file system, with fixed settings, shown as the program's start does.
struct ShownWindow {
    explicit ShownWindow(FileSystem& files)
        : Form(MainServices{files, Regional, Clock, Collator, App, Writer}) {
        Form.show();
    }
    FixedRegionalSettings Regional;
    FixedClock Clock;
    const NameCollator Collator{"en_US"};
    RecordingServices App;
    MemoryWriter Writer;
    TMain_Form Form;
};

TEST(FirstShowHostTest, StartedInAFolderThatIsGone) {
    QGuiApplication::setQuitOnLastWindowClosed(false);
    TempFolder temp;
    temp.AddFolder("gone");
    const std::optional<DrivePath> started = MountTable::ReadHost().DrivePathOf(temp.Make("gone"));
    ASSERT_TRUE(started);
    HostFileSystem files;
    ASSERT_EQ(files.SetCurrentDirectory(FormatDrivePath(*started)), kFindOk);
    std::filesystem::remove(temp.Make("gone"));

    const ShownWindow shown(files);
    const TMain_Form& form = shown.Form;

    EXPECT_TRUE(shown.App.Boxes.empty()) << shown.App.Boxes[0].Text.toStdString();
    const std::string root{static_cast<char>(std::toupper(started->Drive)), ':', '\\'};
    EXPECT_EQ(form.findChild<DirectoryListBox*>("DirectoryListBox1")->Directory(), root);
    EXPECT_EQ(files.CurrentDirectory(), root);
    EXPECT_TRUE(form.findChild<QLabel*>("lblDisk_Size")->text().endsWith(" GB"));
    for (const char* total : {"lblFolders", "lblFiles", "lblBytes"}) {
        EXPECT_EQ(form.findChild<QLabel*>(total)->text(), "") << total;
    }
    EXPECT_EQ(form.frameGeometry().center(), form.screen()->availableGeometry().center());
}

// Started in a folder whose path passes 4,096 bytes: the file system starts there, on its drive.
TEST(FirstShowHostTest, StartedInAFolderDeeperThanAPath) {
    QGuiApplication::setQuitOnLastWindowClosed(false);
    TempFolder temp;
    const std::string made =
        Output("python3 '" + MakeChainTool() + "' '" + temp.Make("chain") + "' --depth 2100");
    ASSERT_TRUE(made.starts_with("folders=")) << made;
    std::string path = temp.Make("chain");
    UniqueFd deep(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (int level = 0; level < 2100; ++level, path += "/d") {
        deep = UniqueFd(::openat(deep.Get(), "d", O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    const std::optional<DrivePath> started = MountTable::ReadHost().DrivePathOf(path);
    ASSERT_TRUE(started);
    const UniqueFd before(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_EQ(::fchdir(deep.Get()), 0);
    HostFileSystem files;
    EXPECT_EQ(files.CurrentDirectory(), FormatDrivePath(*started));

    const ShownWindow shown(files);
    const TMain_Form& form = shown.Form;
    ASSERT_EQ(::fchdir(before.Get()), 0);

    EXPECT_TRUE(shown.App.Boxes.empty()) << shown.App.Boxes[0].Text.toStdString();
    const std::string root{static_cast<char>(std::toupper(started->Drive)), ':', '\\'};
    EXPECT_EQ(form.findChild<DirectoryListBox*>("DirectoryListBox1")->Directory(), root);
}

}  // namespace
