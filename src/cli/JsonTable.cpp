#include "JsonTable.h"

#include <ctime>
#include <string_view>

#include "platform/FileSystem.h"

namespace {

// The last name of a folder's drive path, which ends in "\".
std::string_view LastName(std::string_view folder) {
    folder.remove_suffix(1);
    return folder.substr(folder.rfind('\\') + 1);
}

}  // namespace

JsonTable::JsonTable(const TableSetting& setting)
    : TableFormat(setting.Log),
      writer_([file = setting.Table](std::string_view text) { file->Append(text); },
              setting.DiskUsage) {
    writer_.Begin(setting.Files.HostPath(setting.Folder), std::time(nullptr));
}

std::string JsonTable::Text(const TableEnd& /*end*/) {
    writer_.Finish();
    return {};
}

// Row 1 is the scanned folder, which the writer has begun.
void JsonTable::RowFinished(int row, const std::string& folder, std::int64_t /*subFolders*/) {
    if (row > 1) writer_.OpenFolder(LastName(folder));
}

void JsonTable::FileCounted(const TSearchRec& file) {
    writer_.File(file);
}

void JsonTable::OtherVolumeMet() {
    writer_.MarkOtherVolume();
}

void JsonTable::FolderLeft() {
    writer_.CloseFolder();
}

void JsonTable::OwnFileCounted(const TSearchRec& file) {
    writer_.File(file);
}

// A mount point's walk saw nothing: it is marked as ncdu marks one it does not enter.
void JsonTable::TreeCounted(const TSearchRec& folder, const ByteTotal& apparent,
                            const ByteTotal& used) {
    if ((folder.Attr & faReparsePoint) == 0) {
        writer_.SummedFolder(folder.Name, apparent, used);
        return;
    }
    writer_.OpenFolder(folder.Name);
    writer_.MarkOtherVolume();
    writer_.CloseFolder();
}
