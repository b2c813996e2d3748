// The table in the export format of ncdu, for `ncdu -f FILE` and for scripts: the full-tree
// report gives every folder and file of the tree, the summary the working folder's own files and
// each direct sub-folder as one entry with its tree's bytes. Written to the table's file as the
// scan goes, so memory does not grow with the tree.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "TableFormat.h"
#include "report/NcduJson.h"

class JsonTable : public TableFormat {
  public:
    explicit JsonTable(const TableSetting& setting);

    void EndFullTree(const std::string& /*text*/, std::int64_t /*subFolders*/) override {}
    // The rest of the text: everything else is in the table's file already.
    std::string Text(const TableEnd& end) override;

    void FinishRow(const RowTexts& /*row*/) override {}
    void SetFileCells(const std::string& /*files*/, const std::string& /*size*/) override {}
    void SetSubFolderCell(int /*row*/, const std::string& /*text*/) override {}
    void RowFinished(int row, const std::string& folder, std::int64_t subFolders) override;
    void FileCounted(const TSearchRec& file) override;
    void OtherVolumeMet() override;
    void FolderLeft() override;

    void SetCell(int /*col*/, int /*row*/, const std::string& /*text*/) override {}
    void AddEmptyRow() override {}
    void OwnFileCounted(const TSearchRec& file) override;
    void TreeCounted(const TSearchRec& folder, const ByteTotal& apparent,
                     const ByteTotal& used) override;
    void FolderUnread(const std::string& folder, bool otherVolume) override;

  private:
    // The folder open last could not be read, or is a mount point.
    void Mark(bool otherVolume);

    NcduJsonWriter writer_;
    // The folders found unreadable, which a count may meet before the scan reaches them, and
    // the folder opened last, by drive paths without a final "\".
    std::unordered_map<std::string, bool> unread_;  // true for a mount point
    std::string openFolder_;
    bool treeUnread_ = false;  // since the summary's last tree
};
