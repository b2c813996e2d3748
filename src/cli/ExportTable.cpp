#include "ExportTable.h"

#include <algorithm>

ExportTable::ExportTable(const TableSetting& setting) : TableFormat(setting.Log) {
    const RowTexts header = HeaderRow(static_cast<char>(setting.Folder[0] | 0x20));
    for (std::size_t col = 0; col < header.size(); ++col) Set(col, 0, header[col]);
}

void ExportTable::EndFullTree(const std::string& text, std::int64_t /*subFolders*/) {
    Set(1, 1, text);
    rowCount_ = openRow_;
}

std::string ExportTable::Text(const TableEnd& end) {
    return ExportFileText(*this, {end.Mask, end.Texts.Folders, end.Texts.Files, end.Texts.Bytes},
                          end.Now, end.Patterns);
}

void ExportTable::FinishRow(const RowTexts& row) {
    for (std::size_t col = 0; col < row.size(); ++col) Set(col, openRow_, row[col]);
    ++openRow_;
    for (std::size_t col = 0; col < row.size(); ++col) Set(col, openRow_, "");
}

void ExportTable::SetFileCells(const std::string& files, const std::string& size) {
    Set(2, openRow_ - 1, files);
    Set(3, openRow_ - 1, size);
}

void ExportTable::SetSubFolderCell(int row, const std::string& text) {
    Set(1, static_cast<std::size_t>(row), text);
}

void ExportTable::SetCell(int col, int row, const std::string& text) {
    Set(static_cast<std::size_t>(col), static_cast<std::size_t>(row), text);
}

void ExportTable::AddEmptyRow() {
    ++rowCount_;
}

void ExportTable::Set(std::size_t col, std::size_t row, std::string_view text) {
    cells_.Set(col, row, text);
    rowCount_ = std::max(rowCount_, row + 1);
}
