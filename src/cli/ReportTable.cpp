#include "ReportTable.h"

#include "platform/TextLine.h"

namespace {

constexpr std::size_t kLogBufferBytes = std::size_t{1} << 20;

}  // namespace

ReportTable::ReportTable(char letter, TemporaryFile* log)
    : rows_{HeaderRow(letter), RowTexts{}}, log_(log) {}

void ReportTable::FlushLog() {
    if (log_ == nullptr || logBuffer_.empty()) return;
    log_->Append(logBuffer_);
    logBuffer_.clear();
}

void ReportTable::EndFullTree(const std::string& startRowSubFolders) {
    Row(1)[1] = startRowSubFolders;
    rows_.resize(openRow_);
}

void ReportTable::AddLogLine(std::string_view line) {
    if (log_ == nullptr) return;
    AppendTextLine(logBuffer_, line);
    if (logBuffer_.size() >= kLogBufferBytes) FlushLog();
}

void ReportTable::FinishRow(const RowTexts& row) {
    Row(static_cast<int>(openRow_)) = row;
    ++openRow_;
    Row(static_cast<int>(openRow_)) = RowTexts{};
}

void ReportTable::SetFileCells(const std::string& files, const std::string& size) {
    RowTexts& row = Row(static_cast<int>(openRow_) - 1);
    row[2] = files;
    row[3] = size;
}

void ReportTable::SetSubFolderCell(int row, const std::string& text) {
    Row(row)[1] = text;
}

void ReportTable::SetCell(int col, int row, const std::string& text) {
    Row(row)[static_cast<std::size_t>(col)] = text;
}

void ReportTable::AddEmptyRow() {
    rows_.emplace_back();
}

// Cells beyond the last row exist, empty, as in the window's grid.
RowTexts& ReportTable::Row(int row) {
    const auto index = static_cast<std::size_t>(row);
    if (index >= rows_.size()) rows_.resize(index + 1);
    return rows_[index];
}
