#include "JsonTable.h"

#include <ctime>
#include <string_view>
#include <utility>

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
    if (row == 1) return;
    writer_.OpenFolder(LastName(folder));
    openFolder_.assign(folder, 0, folder.size() - 1);
    if (const auto unread = unread_.find(openFolder_); unread != unread_.end()) {
        Mark(unread->second);
    }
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

// A mount point's walk saw nothing: it is marked as ncdu marks one it does not enter. A tree
// that held a folder the walk could not read is short: its folder is marked.
void JsonTable::TreeCounted(const TSearchRec& folder, const ByteTotal& apparent,
                            const ByteTotal& used) {
    writer_.OpenFolder(folder.Name);
    if ((folder.Attr & faReparsePoint) != 0) {
        writer_.MarkOtherVolume();
    } else {
        writer_.FolderSizes(apparent, used);
    }
    if (std::exchange(treeUnread_, false)) writer_.MarkUnreadable();
    writer_.CloseFolder();
}

// In the full-tree report the folder the scan has just opened, or one the count met before. A
// mount point is no read error: the scan does not enter it, by design.
void JsonTable::FolderUnread(const std::string& folder, bool otherVolume) {
    if (folder == openFolder_) Mark(otherVolume);
    unread_.emplace(folder, otherVolume);
    treeUnread_ = treeUnread_ || !otherVolume;
}

void JsonTable::Mark(bool otherVolume) {
    if (otherVolume) {
        writer_.MarkOtherVolume();
    } else {
        writer_.MarkUnreadable();
    }
}
