// The string grid's cell store and row count: hidden rows keep their texts, row 0 is always
// the header, and the model shows exactly the rows below the row count.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <string>
#include <vector>

#include "controls/StringGrid.h"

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

}  // namespace
