// The command's results table and log: what the window's grid and log list hold after the
// same scan, filled by the shared counting of either mode through its sinks. The cells are kept
// as the grid keeps them (CellStore); the log lines go, a megabyte at a time, into the file that
// becomes the log, so memory does not grow with them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/CellStore.h"
#include "platform/FileWriter.h"
#include "report/ExportText.h"
#include "report/FullTreeCount.h"
#include "report/ResultTexts.h"
#include "report/TopFolderSummary.h"

class ReportTable : public FullTreeSink, public SummarySink, public ExportRows {
  public:
    // The header row for drive `letter` and one empty row, as a reset leaves the grid. Each
    // log line, followed by CR LF, goes to `log` when there is one.
    ReportTable(char letter, TemporaryFile* log);

    std::size_t RowCount() const override { return rowCount_; }
    std::string_view Cell(std::size_t col, std::size_t row) const override {
        return cells_.Cell(col, row);
    }
    // The log lines still held go to the log's file.
    void FlushLog();

    // The end of a full-tree report: row 1's Sub-Folders cell, then the open row goes.
    void EndFullTree(const std::string& startRowSubFolders);

    void AddLogLine(std::string_view line) override;
    void FinishRow(const RowTexts& row) override;
    void SetFileCells(const std::string& files, const std::string& size) override;
    void SetSubFolderCell(int row, const std::string& text) override;

    void SetCell(int col, int row, const std::string& text) override;
    void AddEmptyRow() override;
    void SubFolderStarted() override {}
    void FileTotalsChanged() override {}

  private:
    // Cells beyond the last row exist, empty, as in the window's grid.
    void Set(std::size_t col, std::size_t row, std::string_view text);

    CellStore cells_;
    std::size_t rowCount_ = 2;
    std::size_t openRow_ = 1;  // the full-tree report's open row
    TemporaryFile* log_;
    std::string logBuffer_;
};
