// The drive selector and its folder list on the in-memory volume: what the list shows, how
// folders are opened, and how the selector moves the list between drives.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <iterator>
#include <string>
#include <vector>

#include "RecordingServices.h"
#include "controls/DirectoryListBox.h"
#include "controls/DriveComboBox.h"
#include "platform/NameCollator.h"
#include "platform/memory/MemoryVolume.h"

namespace {

constexpr DiskSpace kSpace{8, 512, 1000, 2000};

std::vector<std::string> Texts(const DirectoryListBox& list) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.Count(); ++row) texts.push_back(list.EntryText(row).toStdString());
    return texts;
}

class DriveSelectorTest : public ::testing::Test {
  protected:
    DriveSelectorTest() {
        volume.AddFolder("C:\\Data\\b");
        volume.AddFolder("C:\\Data\\A");
        volume.AddEntry("C:\\Data\\.cache", faDirectory | faHidden, 0);
        volume.AddFolder("C:\\Data\\C");
        volume.AddFile("C:\\Data\\notes.txt", 10);
        volume.AddEntry("C:\\Data\\link", faArchive | faReparsePoint, 0);
        volume.AddEntry("C:\\mnt\\d", faDirectory | faReparsePoint, 0);
        volume.AddDrive('d', kSpace);
        volume.AddFolder("D:\\Photos\\2020");
        volume.AddDrive('e', kSpace);
        volume.SetDriveNotReady('e');
        list.Bind(volume, collator, app);
        drives.Bind(volume, list, app);
        // On Change, note where the folder list already is.
        QObject::connect(&drives, &DriveComboBox::Change,
                         [this] { seenAtChange.push_back(list.Directory()); });
    }

    void DoubleClick(int row) {
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        const QPoint at = list.EntryRect(row).center();
        // An item view opens on a double-click only where the press before it landed.
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }

    MemoryVolume volume;
    NameCollator collator{"en_US"};
    RecordingServices app;
    DirectoryListBox list;
    DriveComboBox drives;
    std::vector<std::string> seenAtChange;
};

TEST_F(DriveSelectorTest, ListShowsThePathThenTheSubFoldersSortedWithoutRegardToCase) {
    list.SetDirectory("C:\\Data");
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"C:\\", "Data", ".cache", "A", "b", "C"}));
    EXPECT_EQ(list.CurrentRow(), 1);
    EXPECT_EQ(list.EntryPath(4), "C:\\Data\\b");
    EXPECT_EQ(volume.CurrentDirectory(), "C:\\Data");
}

TEST_F(DriveSelectorTest, EachEntryShowsTheStylesOpenOrClosedFolder) {
    list.SetDirectory("C:\\Data");
    const QSize side = list.iconSize();
    const auto picture = [side](const QIcon& icon) { return icon.pixmap(side).toImage(); };
    const QImage open = picture(list.style()->standardIcon(QStyle::SP_DirOpenIcon));
    const QImage closed = picture(list.style()->standardIcon(QStyle::SP_DirIcon));
    ASSERT_NE(open, closed);
    const bool opened[] = {true, true, false, false, false, false};
    ASSERT_EQ(list.Count(), static_cast<int>(std::size(opened)));
    for (int row = 0; row < list.Count(); ++row) {
        const QVariant shown = list.model()->index(row, 0).data(Qt::DecorationRole);
        EXPECT_EQ(picture(shown.value<QIcon>()), opened[row] ? open : closed) << row;
    }
}

TEST_F(DriveSelectorTest, SettingTheDirectoryResolvesFromTheOpenedFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"C:\\Data\\A", "C:\\Data\\A"},
        {"\\", "C:\\"},
        {"Data", "C:\\Data"},
        {"..", "C:\\"},
        {"d:", "D:\\"},
        {"\\Photos\\2020", "D:\\Photos\\2020"},
    };
    for (const auto& [path, opened] : cases) {
        list.SetDirectory(path);
        EXPECT_EQ(list.Directory(), opened) << path;
        EXPECT_EQ(volume.CurrentDirectory(), opened) << path;
    }
}

TEST_F(DriveSelectorTest, AFolderThatCannotBeEnteredChangesNothing) {
    list.SetDirectory("C:\\Data");
    for (const std::string path : {"C:\\Data\\missing", "C:\\Data\\notes.txt", "E:\\"}) {
        EXPECT_THROW(list.SetDirectory(path), std::runtime_error) << path;
        EXPECT_EQ(list.Directory(), "C:\\Data");
        EXPECT_EQ(volume.CurrentDirectory(), "C:\\Data");
        EXPECT_EQ(list.Count(), 6);
    }
    try {
        list.SetDirectory("E:\\");
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Cannot open E:\\: The device is not ready");
    }
}

TEST_F(DriveSelectorTest, DoubleClickOpensAFolderAndEnterDoesNot) {
    list.SetDirectory("C:\\Data");
    list.SetCurrentRow(3);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(list.Directory(), "C:\\Data");
    DoubleClick(3);
    EXPECT_EQ(list.Directory(), "C:\\Data\\A");
    DoubleClick(0);
    EXPECT_EQ(list.Directory(), "C:\\");
}

TEST_F(DriveSelectorTest, SelectorListsTheDrivesAndSelectsTheWorkingFolders) {
    volume.SetCurrentDirectory("C:\\Data");
    drives.SelectWorkingDrive();
    ASSERT_EQ(drives.count(), 3);
    EXPECT_EQ(drives.itemText(0).toStdString(), "c: [/]");
    EXPECT_EQ(drives.itemText(1).toStdString(), "d: [/mnt/d]");
    EXPECT_EQ(drives.Drive(), 'c');
    EXPECT_EQ(drives.currentIndex(), 0);
    EXPECT_EQ(seenAtChange, (std::vector<std::string>{"C:\\Data"}));
}

TEST_F(DriveSelectorTest, ChoosingADriveMovesTheListToItsFolderBeforeChange) {
    volume.SetCurrentDirectory("D:\\Photos");
    volume.SetCurrentDirectory("C:\\");
    drives.SelectWorkingDrive();
    seenAtChange.clear();

    drives.ChooseDrive('C');
    EXPECT_TRUE(seenAtChange.empty());
    drives.ChooseDrive('D');
    EXPECT_EQ(drives.Drive(), 'd');
    EXPECT_EQ(drives.currentIndex(), 1);
    EXPECT_EQ(seenAtChange, (std::vector<std::string>{"D:\\Photos"}));
}

TEST_F(DriveSelectorTest, ARemovedRememberedFolderFallsBackToTheRoot) {
    volume.SetCurrentDirectory("D:\\Photos\\2020");
    volume.SetCurrentDirectory("C:\\");
    volume.Remove("D:\\Photos");
    drives.SelectWorkingDrive();
    drives.ChooseDrive('d');
    EXPECT_EQ(seenAtChange.back(), "D:\\");
    EXPECT_TRUE(app.Boxes.empty());
}

TEST_F(DriveSelectorTest, ADriveThatCannotBeEnteredIsReportedAndTheSelectionGoesBack) {
    drives.SelectWorkingDrive();
    drives.show();
    drives.setFocus();
    QTest::keyClick(&drives, Qt::Key_End);  // the user picks e:, the last drive
    ASSERT_EQ(app.Boxes.size(), 1u);
    EXPECT_EQ(app.Boxes[0].Text.toStdString(), "Cannot open E:\\: The device is not ready.");
    EXPECT_EQ(drives.Drive(), 'c');
    EXPECT_EQ(drives.currentIndex(), 0);
    EXPECT_EQ(list.Directory(), "C:\\");
    EXPECT_EQ(seenAtChange.size(), 1u);
}

TEST_F(DriveSelectorTest, OpeningAnotherVolumesMountPointSelectsThatDrive) {
    drives.SelectWorkingDrive();
    list.SetDirectory("C:\\mnt");
    ASSERT_EQ(Texts(list), (std::vector<std::string>{"C:\\", "mnt", "d"}));
    DoubleClick(2);
    EXPECT_EQ(drives.Drive(), 'd');
    EXPECT_EQ(list.Directory(), "D:\\");
    EXPECT_EQ(seenAtChange.back(), "D:\\");
}

}  // namespace
