#include "ReportTable.h"

#include <algorithm>

#include "platform/TextLine.h"

namespace {

constexpr std::size_t kLogBufferBytes = std::size_t{1} << 20;

}  // namespace

ReportTable::ReportTable(char letter, TemporaryFile* log) : log_(log) {
    const RowTexts header = HeaderRow(letter);
    for (std::size_t col = 0; col < header.size(); ++col) Set(col, 0, header[col]);
}

void ReportTable::FlushLog() {
    if (log_ == nullptr || logBuffer_.empty()) return;
    log_->Append(logBuffer_);
    logBuffer_.clear();
}

void ReportTable::EndFullTree(const std::string& startRowSubFolders) {
    Set(1, 1, startRowSubFolders);
    rowCount_ = openRow_;
}

void ReportTable::AddLogLine(std::string_view line) {
    if (log_ == nullptr) return;
    AppendTextLine(logBuffer_, line);
    if (logBuffer_.size() >= kLogBufferBytes) FlushLog();
}

void ReportTable::FinishRow(const RowTexts& row) {
    for (std::size_t col = 0; col < row.size(); ++col) Set(col, openRow_, row[col]);
    ++openRow_;
    for (std::size_t col = 0; col < row.size(); ++col) Set(col, openRow_, "");
}

void ReportTable::SetFileCells(const std::string& files, const std::string& size) {
    Set(2, openRow_ - 1, files);
    Set(3, openRow_ - 1, size);
}

void ReportTable::SetSubFolderCell(int row, const std::string& text) {
    Set(1, static_cast<std::size_t>(row), text);
}

void ReportTable::SetCell(int col, int row, const std::string& text) {
    Set(static_cast<std::size_t>(col), static_cast<std::size_t>(row), text);
}

void ReportTable::AddEmptyRow() {
    ++rowCount_;
}

void ReportTable::Set(std::size_t col, std::size_t row, std::string_view text) {
    cells_.Set(col, row, text);
    rowCount_ = std::max(rowCount_, row + 1);
}
