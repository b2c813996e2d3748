// The bytes of the export file and of the log file: lines ending in CR LF, nothing quoted,
// the texts exactly as the grid and the labels hold them (UTF-8, no byte-order mark).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "DateTimeText.h"

// The rows an export reads: row 0 the header, then the shown data rows, four cells each.
class ExportRows {
  public:
    virtual std::size_t RowCount() const = 0;
    virtual std::string_view Cell(std::size_t col, std::size_t row) const = 0;

  protected:
    ~ExportRows() = default;
};

// What the export reads besides the rows.
struct ExportTotals {
    std::string Mask;     // the text of the file-type box
    std::string Folders;  // the captions of the three totals labels
    std::string Files;
    std::string Bytes;
};

// What the export reads from the window at the moment of the press.
struct ExportGrid : ExportTotals {
    std::vector<std::array<std::string, 4>> Rows;  // row 0 the header, then the shown data rows
};

// The date line, separator lines, the mask line (unless the mask is exactly "*.*"), the rows'
// lines and the totals line.
std::string ExportFileText(const ExportRows& rows, const ExportTotals& totals,
                           const SystemTime& now, const DateTimePatterns& patterns);
std::string ExportFileText(const ExportGrid& grid, const SystemTime& now,
                           const DateTimePatterns& patterns);

// Each line followed by CR LF, the last one too: the form in which the log list holds its lines.
std::string LogFileText(const std::vector<std::string>& lines);
