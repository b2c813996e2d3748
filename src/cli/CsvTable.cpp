#include "CsvTable.h"

#include <algorithm>
#include <utility>

#include "HostText.h"
#include "platform/FileSystem.h"

namespace {

constexpr std::size_t kTextBufferBytes = std::size_t{64} << 10;

constexpr std::string_view kHeader = "host_path,drive_path,sub_folders,files,bytes\n";

// One pass over the field: find_first_of looks each byte up in the set with a call of its own.
bool NeedsQuotes(std::string_view field) {
    return std::any_of(field.begin(), field.end(),
                       [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
}

// A field as RFC 4180 has it: in double quotes, each one doubled, where it holds a comma, a
// quote or a line end.
void AppendField(std::string& text, std::string_view field) {
    if (!NeedsQuotes(field)) {
        text.append(field);
        return;
    }
    text += '"';
    for (const char c : field) {
        if (c == '"') text += '"';
        text += c;
    }
    text += '"';
}

void AppendFigures(std::string& text, std::int64_t first, std::int64_t files,
                   const ByteTotal& bytes) {
    text.append(",").append(std::to_string(first));
    text.append(",").append(std::to_string(files));
    text.append(",").append(bytes.Digits()).append("\n");
}

// The drive path of a folder below `parent`: "C:\" + "a" is "C:\a", "C:\a" + "b" is "C:\a\b".
std::string ChildPath(const std::string& parent, std::string_view name) {
    std::string path = parent;
    if (!path.ends_with('\\')) path += '\\';
    return path.append(name);
}

}  // namespace

CsvTable::CsvTable(const TableSetting& setting)
    : TableFormat(setting.Log),
      files_(setting.Files),
      table_(setting.Table),
      folder_(setting.Folder) {}

void CsvTable::AddRow(std::uint32_t parent, std::string_view name) {
    names_.append(name);
    rows_.push_back({parent, names_.size(), {}});
}

RowFigures& CsvTable::Figures(int row) {
    return rows_[static_cast<std::size_t>(row) - 1].Figures;
}

// Rows come in the walk's order, a folder before those inside it: its parent is the innermost
// open folder whose path begins the folder's own.
void CsvTable::RowFinished(int /*row*/, const std::string& folder, std::int64_t subFolders) {
    std::string_view path = folder;
    if (path.size() > 3 && path.ends_with('\\')) path.remove_suffix(1);
    while (!open_.empty()) {
        const std::size_t length = open_.back().second;
        const std::string_view open = std::string_view(openPath_).substr(0, length);
        const bool inside = path.size() > length && path.starts_with(open) &&
                            (open.ends_with('\\') || path[length] == '\\');
        if (inside) break;
        open_.pop_back();
    }
    const auto row = static_cast<std::uint32_t>(rows_.size());
    if (open_.empty()) {
        AddRow(kNoParent, path);
    } else {
        const std::size_t length = open_.back().second;
        AddRow(open_.back().first,
               path.substr(openPath_[length - 1] == '\\' ? length : length + 1));
    }
    rows_.back().Figures.SubFolders = subFolders;
    openPath_.assign(path);
    open_.emplace_back(row, path.size());
}

void CsvTable::SubFoldersCounted(int row, std::int64_t subFolders) {
    Figures(row).SubFolders = subFolders;
}

void CsvTable::FilesCounted(int row, std::int64_t files, const ByteTotal& bytes) {
    RowFigures& figures = Figures(row);
    figures.Files = files;
    figures.Bytes = bytes;
}

void CsvTable::EndFullTree(const std::string& /*text*/, std::int64_t subFolders) {
    Figures(1).SubFolders = subFolders;
}

// The summary's row 1 is the scanned folder, every other row a folder directly inside it.
void CsvTable::SetCell(int col, int row, const std::string& text) {
    if (col != 0) return;
    if (row == 1) {
        AddRow(kNoParent, folder_);
    } else {
        AddRow(0, text);
    }
}

void CsvTable::RowCounted(int row, const RowFigures& figures) {
    Figures(row) = figures;
}

std::string CsvTable::Text(const TableEnd& end) {
    std::string text(kHeader);
    // The paths of the current row's folder and of those around it, outermost first.
    std::vector<std::pair<std::uint32_t, std::string>> paths;
    std::size_t nameBegin = 0;
    for (std::uint32_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        const std::string_view name(names_.data() + nameBegin, row.NameEnd - nameBegin);
        nameBegin = row.NameEnd;
        while (!paths.empty() && paths.back().first != row.Parent) paths.pop_back();
        std::string path = paths.empty() ? std::string(name) : ChildPath(paths.back().second, name);
        AppendField(text, EscapedBytes(files_.HostPath(path)));
        text += ',';
        AppendField(text, path);
        AppendFigures(text, row.Figures.SubFolders, row.Figures.Files, row.Figures.Bytes);
        paths.emplace_back(i, std::move(path));
        // 64 KiB at a time into the table's file: the rows' whole text is never held.
        if (text.size() >= kTextBufferBytes) {
            table_->Append(text);
            text.clear();
        }
    }
    text.append("TOTAL,");
    AppendFigures(text, end.Figures.Folders, end.Figures.Files, end.Figures.Bytes);
    return text;
}
