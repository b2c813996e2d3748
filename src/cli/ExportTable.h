// The table in the export format: what the window's grid holds after the same scan, written as
// the window's Export writes it. The cells are kept as the grid keeps them (CellStore).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "TableFormat.h"
#include "platform/CellStore.h"
#include "report/ExportText.h"

class ExportTable : public TableFormat, public ExportRows {
  public:
    // The header row for the drive of the folder scanned and one empty row, as a reset leaves
    // the grid.
    explicit ExportTable(const TableSetting& setting);

    std::size_t RowCount() const override { return rowCount_; }
    std::string_view Cell(std::size_t col, std::size_t row) const override {
        return cells_.Cell(col, row);
    }

    void EndFullTree(const std::string& text, std::int64_t subFolders) override;
    std::string Text(const TableEnd& end) override;

    void FinishRow(const RowTexts& row) override;
    void SetFileCells(const std::string& files, const std::string& size) override;
    void SetSubFolderCell(int row, const std::string& text) override;

    void SetCell(int col, int row, const std::string& text) override;
    void AddEmptyRow() override;

  private:
    // Cells beyond the last row exist, empty, as in the window's grid.
    void Set(std::size_t col, std::size_t row, std::string_view text);

    CellStore cells_;
    std::size_t rowCount_ = 2;
    std::size_t openRow_ = 1;  // the full-tree report's open row
};
