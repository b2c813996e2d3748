#include "ExportText.h"

#include "platform/TextLine.h"

namespace {

// A space, LF, CR and a space: the separator line of the export format, byte for byte.
const std::string kSeparatorLine = " \n\r ";

}  // namespace

std::string ExportFileText(const ExportGrid& grid, const SystemTime& now,
                           const DateTimePatterns& patterns) {
    std::vector<std::string> lines;
    lines.reserve(grid.Rows.size() + 6);
    lines.push_back(FormatDateTime(patterns.Date, now, patterns) + "," +
                    FormatDateTime(patterns.Time, now, patterns));
    lines.push_back(kSeparatorLine);
    if (grid.Mask != "*.*") {
        lines.push_back("Only " + grid.Mask + " Files!");
        lines.push_back(kSeparatorLine);
    }
    for (const auto& row : grid.Rows) {
        lines.push_back(row[0] + "," + row[1] + "," + row[2] + "," + row[3]);
    }
    lines.push_back(kSeparatorLine);
    lines.push_back("TOTAL:," + grid.Folders + "," + grid.Files + "," + grid.Bytes);
    return LogFileText(lines);
}

std::string LogFileText(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines) size += line.size() + kTextLineEnd.size();
    std::string text;
    text.reserve(size);
    for (const auto& line : lines) AppendTextLine(text, line);
    return text;
}
