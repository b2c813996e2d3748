// The table as CSV for scripts (RFC 4180, LF line ends, UTF-8): a header row, a row per folder
// row of the results with its host path and drive path, sub-folders, files and bytes as plain
// integers, and a last row of the totals. A host path's bytes that are no text of their own
// are escaped one to one (EscapedBytes), so every row names one folder. The counts are kept
// until the scan ends (a later folder may correct a row's sub-folders); the text is then
// written to the table's file as it is made.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "TableFormat.h"
#include "report/ResultFigures.h"

class CsvTable : public TableFormat {
  public:
    explicit CsvTable(const TableSetting& setting);

    void EndFullTree(const std::string& text, std::int64_t subFolders) override;
    std::string Text(const TableEnd& end) override;

    void FinishRow(const RowTexts& /*row*/) override {}
    void SetFileCells(const std::string& /*files*/, const std::string& /*size*/) override {}
    void SetSubFolderCell(int /*row*/, const std::string& /*text*/) override {}
    void RowFinished(int row, const std::string& folder, std::int64_t subFolders) override;
    void SubFoldersCounted(int row, std::int64_t subFolders) override;
    void FilesCounted(int row, std::int64_t files, const ByteTotal& bytes) override;

    void SetCell(int col, int row, const std::string& text) override;
    void AddEmptyRow() override {}
    void RowCounted(int row, const RowFigures& figures) override;

  private:
    static constexpr std::uint32_t kNoParent = UINT32_MAX;

    // A row names its folder by its parent's row and its own name: memory grows with the
    // names, not with whole paths.
    struct Row {
        std::uint32_t Parent = kNoParent;
        std::size_t NameEnd = 0;  // in names_, where the next row's name begins
        RowFigures Figures;
    };

    void AddRow(std::uint32_t parent, std::string_view name);
    RowFigures& Figures(int row);

    FileSystem& files_;
    TemporaryFile* table_;  // the rows go here as they are made; the text's end is returned
    std::string folder_;
    std::deque<Row> rows_;  // grows by blocks: no copy of all rows as it grows
    std::string names_;
    // The full-tree report's open folders, outermost first: each one's row and the length of
    // its drive path, a beginning of openPath_.
    std::vector<std::pair<std::uint32_t, std::size_t>> open_;
    std::string openPath_;
};
