#include "ExportText.h"

#include "platform/TextLine.h"

namespace {

// A space, LF, CR and a space: the separator line of the export format, byte for byte.
const std::string kSeparatorLine = " \n\r ";

// The rows of a grid the window copied.
class GridRows : public ExportRows {
  public:
    explicit GridRows(const ExportGrid& grid) : grid_(grid) {}
    std::size_t RowCount() const override { return grid_.Rows.size(); }
    std::string_view Cell(std::size_t col, std::size_t row) const override {
        return grid_.Rows[row][col];
    }

  private:
    const ExportGrid& grid_;
};

}  // namespace

std::string ExportFileText(const ExportRows& rows, const ExportTotals& totals,
                           const SystemTime& now, const DateTimePatterns& patterns) {
    // The rows' lines go straight into the text, sized first: a table of many rows is held
    // once more only as the text itself.
    std::size_t rowBytes = 0;
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
        for (std::size_t col = 0; col < 4; ++col) rowBytes += rows.Cell(col, row).size() + 1;
        rowBytes += kTextLineEnd.size() - 1;
    }
    std::string text;
    text.reserve(rowBytes + totals.Mask.size() + totals.Folders.size() + totals.Files.size() +
                 totals.Bytes.size() + 128);
    AppendTextLine(text, FormatDateTime(patterns.Date, now, patterns) + "," +
                             FormatDateTime(patterns.Time, now, patterns));
    AppendTextLine(text, kSeparatorLine);
    if (totals.Mask != "*.*") {
        AppendTextLine(text, "Only " + totals.Mask + " Files!");
        AppendTextLine(text, kSeparatorLine);
    }
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
        for (std::size_t col = 0; col < 4; ++col) {
            if (col != 0) text += ',';
            text += rows.Cell(col, row);
        }
        text += kTextLineEnd;
    }
    AppendTextLine(text, kSeparatorLine);
    AppendTextLine(text, "TOTAL:," + totals.Folders + "," + totals.Files + "," + totals.Bytes);
    return text;
}

std::string ExportFileText(const ExportGrid& grid, const SystemTime& now,
                           const DateTimePatterns& patterns) {
    return ExportFileText(GridRows(grid), grid, now, patterns);
}

std::string LogFileText(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines) size += line.size() + kTextLineEnd.size();
    std::string text;
    text.reserve(size);
    for (const auto& line : lines) AppendTextLine(text, line);
    return text;
}
