// The string grid's cell store and row count: hidden rows keep their texts, row 0 is always
// the header, and the model shows exactly the rows below the row count.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QTest>
#include <string>
#include <vector>

#include "controls/StringGrid.h"
#include "support/PaintRecorder.h"

namespace {

// What the grid shows: the header row, then each data row, as text.
std::vector<std::vector<std::string>> Shown(const StringGrid& grid) {
    const QAbstractItemModel& model = *grid.model();
    std::vector<std::vector<std::string>> rows(1);
    for (int col = 0; col < model.columnCount(); ++col) {
        rows[0].push_back(model.headerData(col, Qt::Horizontal).toString().toStdString());
    }
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.emplace_back();
        for (int col = 0; col < model.columnCount(); ++col) {
            rows.back().push_back(model.index(row, col).data().toString().toStdString());
        }
    }
    return rows;
}

class StringGridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        grid.SetColCount(2);
        grid.SetCell(0, 0, "Name");
        grid.SetCell(1, 0, "Size");
        grid.SetRowCount(10);
        for (int row = 1; row <= 9; ++row) {
            grid.SetCell(0, row, "r" + std::to_string(row));
            grid.SetCell(1, row, std::to_string(row * 10));
        }
    }
    // What ResetResults does to the grid.
    void Reset() {
        grid.SetRowCount(2);
        grid.SetCell(0, 1, "");
        grid.SetCell(1, 1, "");
    }

    StringGrid grid;
};

TEST_F(StringGridTest, ResetShowsTheHeaderAndOneEmptyRow) {
    Reset();
    EXPECT_EQ(Shown(grid), (std::vector<std::vector<std::string>>{{"Name", "Size"}, {"", ""}}));
    EXPECT_EQ(grid.Cell(0, 5), "r5");  // hidden, not emptied
}

TEST_F(StringGridTest, RaisingTheRowCountShowsTheEarlierTexts) {
    Reset();
    grid.SetRowCount(5);
    EXPECT_EQ(Shown(grid),
              (std::vector<std::vector<std::string>>{
                  {"Name", "Size"}, {"", ""}, {"r2", "20"}, {"r3", "30"}, {"r4", "40"}}));
}

TEST_F(StringGridTest, RowCountOneShowsTheHeaderAloneAndNeverGoesLower) {
    for (const int count : {1, 0, -3}) {
        grid.SetRowCount(count);
        EXPECT_EQ(grid.RowCount(), 1);
        EXPECT_EQ(Shown(grid), (std::vector<std::vector<std::string>>{{"Name", "Size"}}));
    }
}

TEST_F(StringGridTest, CellsBeyondTheRowCountAndNeverWrittenCellsReadBack) {
    grid.SetRowCount(2);
    grid.SetCell(1, 400, "far");
    EXPECT_EQ(grid.Cell(1, 400), "far");
    EXPECT_EQ(grid.Cell(0, 400), "");
    EXPECT_EQ(grid.Cell(7, 1), "");
    EXPECT_EQ(grid.model()->rowCount(), 1);
}

// A cell keeps short texts in place and longer ones apart: every length on either side of
// that line, and each kind of text replaced by the other, reads back byte for byte.
TEST_F(StringGridTest, TextsOfEveryLengthReadBackAfterEachRewrite) {
    const std::string texts[] = {
        "",
        "NO FILES",
        std::string(15, 'a'),
        std::string(16, 'b'),
        "\xc3\xa9t\xc3\xa9 \xe2\x80\x94 long folder name",
        std::string(300, 'c'),
        std::string("nul\0inside", 10),
    };
    for (const std::string& before : texts) {
        for (const std::string& after : texts) {
            grid.SetCell(1, 3, before);
            grid.SetCell(1, 3, after);
            EXPECT_EQ(grid.Cell(1, 3), after) << before.size() << " then " << after.size();
            EXPECT_EQ(Shown(grid)[3][1],
                      QString::fromUtf8(after.data(), after.size()).toStdString());
        }
    }
    EXPECT_EQ(grid.Cell(1, 2), "20");
    EXPECT_EQ(grid.Cell(1, 4), "40");
}

// Rows are kept in blocks: rows on either side of a block's edge, and a row far beyond every
// block written so far, keep their own texts.
TEST_F(StringGridTest, RowsAcrossBlockEdgesKeepTheirOwnTexts) {
    const int rows[] = {1023, 1024, 1025, 2047, 2048, 1000000};
    for (const int row : rows) grid.SetCell(0, row, "row " + std::to_string(row));
    for (const int row : rows) EXPECT_EQ(grid.Cell(0, row), "row " + std::to_string(row));
    EXPECT_EQ(grid.Cell(0, 1022), "");
    EXPECT_EQ(grid.Cell(0, 999999), "");
    EXPECT_EQ(grid.Cell(1, 1024), "");
    EXPECT_EQ(grid.Cell(0, 9), "r9");
}

TEST_F(StringGridTest, ColumnWidthsStartAtTheDefaultAndCanBeSet) {
    StringGrid fresh;
    fresh.SetColCount(4);
    fresh.SetDefaultColWidth(120);
    fresh.SetColWidth(2, 50);
    EXPECT_EQ(fresh.ColWidth(0), 120);
    EXPECT_EQ(fresh.ColWidth(2), 50);
    EXPECT_EQ(fresh.ColWidth(3), 120);
    EXPECT_EQ(fresh.verticalHeader()->defaultSectionSize(), StringGrid::kRowHeight);
}

// Rows added are painted with the window's next update, even when no event has run since,
// and only they are: rows below the view cost no painting at all.
TEST(StringGridPainting, OnlyAddedRowsArePainted) {
    StringGrid grid;
    grid.SetColCount(2);
    grid.resize(300, 10 * StringGrid::kRowHeight);
    grid.SetRowCount(3);
    grid.show();
    QApplication::processEvents();
    PaintRecorder painted(*grid.viewport());
    const auto rowRect = [&](int gridRow) {
        return grid.visualRect(grid.model()->index(gridRow - 1, 0));
    };

    grid.SetRowCount(5);
    QCoreApplication::sendPostedEvents(&grid, QEvent::UpdateRequest);
    EXPECT_TRUE(painted.Painted().contains(rowRect(3)));
    EXPECT_TRUE(painted.Painted().contains(rowRect(4)));
    EXPECT_FALSE(painted.Painted().intersects(rowRect(1)));

    grid.SetRowCount(40);
    QApplication::processEvents();
    painted.Clear();
    grid.SetRowCount(60);
    QApplication::processEvents();
    EXPECT_TRUE(painted.Painted().isEmpty());
}

// A text longer than its cell is cut at the cell's edge, never shortened with "…": the narrow
// cell shows the same pixels as the start of the same text in a wide one.
TEST(StringGridPainting, LongTextsAreClippedNotElided) {
    StringGrid grid;
    grid.SetColCount(2);
    grid.resize(400, 4 * StringGrid::kRowHeight);
    grid.SetRowCount(2);
    grid.show();
    for (const char* text : {"1234567890", "a-very-long-folder-name-indeed"}) {
        SCOPED_TRACE(text);
        grid.SetCell(1, 1, text);
        grid.SetColWidth(1, 50);
        const QRect cell = grid.visualRect(grid.model()->index(0, 1));
        ASSERT_GT(grid.fontMetrics().horizontalAdvance(text), cell.width());
        const QImage narrow = grid.viewport()->grab(cell).toImage();
        grid.SetColWidth(1, 300);
        EXPECT_EQ(grid.viewport()->grab(cell).toImage(), narrow);
    }
}

}  // namespace

namespace {

// The fixed column takes no selection, as the header row takes none: a click there leaves the
// selection and its highlight as they were, and the cursor keys stop at column 1.
TEST(StringGridFixedColumn, AClickThereHighlightsNothing) {
    StringGrid grid;
    grid.SetColCount(3);
    grid.resize(400, 5 * StringGrid::kRowHeight);
    grid.SetRowCount(3);
    grid.SetCell(0, 1, "Data");
    grid.SetCell(1, 1, "3");
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const auto cell = [&](int col, int row) {
        return grid.visualRect(grid.model()->index(row - 1, col));
    };
    const auto selected = [&] { return grid.selectionModel()->selectedIndexes(); };

    const QImage before = grid.viewport()->grab(cell(0, 1)).toImage();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell(0, 1).center());
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_EQ(grid.viewport()->grab(cell(0, 1)).toImage(), before);
    EXPECT_TRUE(grid.hasFocus());

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell(1, 2).center());
    ASSERT_EQ(selected().size(), 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell(0, 1).center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell(0, 2).center());
    ASSERT_EQ(selected().size(), 1);
    EXPECT_EQ(selected()[0], grid.model()->index(1, 1));
    QTest::keyClick(&grid, Qt::Key_Left);
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, 1));
    EXPECT_EQ(selected(), QModelIndexList{grid.model()->index(1, 1)});
}

}  // namespace
