// Names with bytes a Windows name cannot hold, as the grid and the folder list draw them: each
// byte visibly and distinctly, never as a space; and the tooltips of clipped names and cells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QToolTip>
#include <string>
#include <vector>

#include "RecordingServices.h"
#include "controls/DirectoryListBox.h"
#include "controls/DriveComboBox.h"
#include "controls/NameDrawing.h"
#include "controls/PathLabel.h"
#include "controls/StringGrid.h"
#include "platform/NameCollator.h"
#include "platform/memory/MemoryVolume.h"
#include "support/ToolTipAt.h"

namespace {

// The names of the cases as the name codec gives them: ":" is U+F03A, a line feed U+F00A,
// the byte 0xFF U+F0FF; each beside its look-alike with a space, and a name with another byte.
// The private-use character of each byte, in UTF-8.
const std::string kColon = "\xEF\x80\xBA";
const std::string kSemicolon = "\xEF\x80\xBB";
const std::string kLineFeed = "\xEF\x80\x8A";
const std::string kByteFF = "\xEF\x83\xBF";
const std::vector<std::string> kNames = {
    "c" + kColon + "olon",
    "c olon",
    "c" + kSemicolon + "olon",
    "new" + kLineFeed + "line",
    "new line",
    "od" + kByteFF + "d",
    "od d",
};

// Every image differs from every other.
void ExpectAllDistinct(const std::vector<QImage>& images) {
    for (std::size_t a = 0; a < images.size(); ++a) {
        for (std::size_t b = a + 1; b < images.size(); ++b) {
            EXPECT_NE(images[a], images[b]) << kNames[a] << " looks like " << kNames[b];
        }
    }
}

class GridNames : public ::testing::Test {
  protected:
    GridNames() {
        grid.SetColCount(2);
        grid.resize(400, 4 * StringGrid::kRowHeight);
        grid.SetRowCount(2);
        grid.SetColWidth(0, 150);
        grid.show();
    }
    QRect Cell() const { return grid.visualRect(grid.model()->index(0, 0)); }

    StringGrid grid;
};

TEST_F(GridNames, EachUndrawableByteIsDrawnVisiblyAndDistinctly) {
    std::vector<QImage> images;
    for (const std::string& name : kNames) {
        grid.SetCell(0, 1, name);
        images.push_back(grid.viewport()->grab(Cell()).toImage());
        EXPECT_EQ(grid.Cell(0, 1), name);  // the export reads the exact text
    }
    ExpectAllDistinct(images);
}

TEST_F(GridNames, AClippedCellShowsItsWholeTextAsATooltip) {
    const std::string longName = "a-very-long-folder-name-that-does-not-fit";
    grid.SetCell(0, 1, longName);
    grid.SetCell(1, 1, "12");
    const QPoint inName = Cell().center();
    const QPoint inCount = grid.visualRect(grid.model()->index(0, 1)).center();
    EXPECT_EQ(ToolTipAt(*grid.viewport(), inName),
              "<p style=\"white-space:pre\">a-very-long-folder-name-that-does-not-fit</p>");
    EXPECT_EQ(ToolTipAt(*grid.viewport(), inCount), "");
    grid.SetCell(0, 1, "c" + kColon + "olon-that-is-longer-than-its-cell");
    EXPECT_EQ(ToolTipAt(*grid.viewport(), inName),
              "<p style=\"white-space:pre\">c<span style=\"color:gray\">[3A]</span>"
              "olon-that-is-longer-than-its-cell</p>");
    grid.SetColWidth(0, 390);
    EXPECT_EQ(ToolTipAt(*grid.viewport(), inName), "");
    EXPECT_EQ(grid.Cell(0, 1), "c" + kColon + "olon-that-is-longer-than-its-cell");
}

class FolderListNames : public ::testing::Test {
  protected:
    FolderListNames() {
        for (const std::string& name : kNames) volume.AddFolder("C:\\Odd\\" + name);
        volume.AddFolder("C:\\Odd\\a-very-long-folder-name-that-does-not-fit");
        list.Bind(volume, collator, app);
        list.resize(180, 148);
        list.SetDirectory("C:\\Odd");
        list.show();
    }
    // The row of the entry for `name`.
    int Row(const std::string& name) const {
        for (int row = 0; row < list.Count(); ++row) {
            if (list.EntryText(row).toStdString() == name) return row;
        }
        return -1;
    }
    QRect Entry(int row) const { return list.EntryRect(row); }

    MemoryVolume volume;
    NameCollator collator{"en_US"};
    RecordingServices app;
    DirectoryListBox list;
};

TEST_F(FolderListNames, EachUndrawableByteIsDrawnVisiblyAndDistinctly) {
    std::vector<QImage> images;
    for (const std::string& name : kNames) {
        const int row = Row(name);
        ASSERT_GE(row, 0) << name;
        // Entries at one level differ only in their names.
        images.push_back(list.viewport()->grab(Entry(row)).toImage());
    }
    ExpectAllDistinct(images);
}

TEST_F(FolderListNames, AClippedEntryShowsItsWholeNameAndPathAsATooltip) {
    const QPoint inLong = Entry(Row("a-very-long-folder-name-that-does-not-fit")).center();
    EXPECT_EQ(ToolTipAt(*list.viewport(), inLong),
              "<p style=\"white-space:pre\">a-very-long-folder-name-that-does-not-fit<br>"
              "C:\\Odd\\a-very-long-folder-name-that-does-not-fit</p>");
    EXPECT_EQ(ToolTipAt(*list.viewport(), Entry(Row("c olon")).center()), "");
    list.resize(40, 148);
    EXPECT_EQ(ToolTipAt(*list.viewport(), Entry(Row("Odd")).center()),
              "<p style=\"white-space:pre\">Odd<br>C:\\Odd</p>");
}

// The drive selector shows a drive's root, and the log path label a path, as the folder list
// shows names, and the label shortens a long path within its room.
TEST(PathNames, EachUndrawableByteIsDrawnVisiblyAndDistinctly) {
    std::vector<QImage> drives;
    std::vector<QImage> labels;
    for (const std::string& name : kNames) {
        DriveComboBox selector;
        selector.resize(180, 22);
        selector.addItem(QString::fromStdString("e: [/mnt/" + name + "]"));
        drives.push_back(selector.grab().toImage());
        PathLabel label;
        label.resize(180, 16);
        label.setText(QString::fromStdString("C:\\" + name + "\\results.txt"));
        labels.push_back(label.grab().toImage());
    }
    ExpectAllDistinct(drives);
    ExpectAllDistinct(labels);
}

TEST(PathNames, ALabelShortensItsPathInTheMiddleToItsRoom) {
    PathLabel label;
    label.setText("C:\\" + QString(80, 'p') + "\\results.txt");
    label.adjustSize();
    label.SetRoom(60);
    const QImage shortened = label.grab().toImage();
    // Nothing beyond the room; the text's two ends within it.
    const QImage beyond = shortened.copy(60, 0, label.width() - 60, label.height());
    QImage blank(beyond.size(), beyond.format());
    blank.fill(beyond.pixel(0, 0));
    EXPECT_EQ(beyond, blank);
    const QString shown = ElideName(label.text(), label.font(), 60);
    EXPECT_TRUE(shown.startsWith("C:")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("txt")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(NameWidth(shown, label.font()), 60);
    EXPECT_EQ(ElideName(label.text(), label.font(), 10000), label.text());
}

}  // namespace
