// The top-level folder summary's counting, shared by the window and the command line: the two
// passes over the working folder and the walk of each direct sub-folder, writing the rows by
// cell and telling the sink when the totals change. Who shows them (grid or table) is the sink.
#pragma once

#include <cstdint>
#include <string>

#include "ByteTotal.h"
#include "DiskUsageCount.h"
#include "NumberText.h"
#include "ResultFigures.h"
#include "ResultTexts.h"
#include "platform/SearchRec.h"

class FileSystem;
class TFtw;

// The summary's state, named as the window's state names it. The hidden name lists ListBox2
// and ListBox3 are only ever counted, so only their counts are kept.
struct SummaryFields {
    std::string SearchSpec;
    std::string CurrentPath;
    std::string SearchMask;
    int SeparatorPos = 0;
    int FindStatus = 0;
    int GridRow = 0;
    std::int32_t SearchAttr = 0;
    TSearchRec SearchRec;
    long double SummaryFiles = 0;
    long double SummaryFolders = 0;
    ByteTotal SummaryBytes;
    ByteTotal TreeBytes;
    // As SummaryBytes and TreeBytes, by the space on the disk, each file of several names once.
    ByteTotal SummaryUsedBytes;
    ByteTotal TreeUsedBytes;
    // The space of the sub-folders' own blocks, and the mount points of other volumes met, which
    // the walks see as empty.
    ByteTotal FolderBlocks;
    std::int64_t MountPoints = 0;
    std::int64_t ListBox2Count = 0;
    std::int64_t ListBox3Count = 0;
};

class SummarySink {
  public:
    virtual void SetCell(int col, int row, const std::string& text) = 0;
    // Raises the row count by one; the new last row starts with four empty cells.
    virtual void AddEmptyRow() = 0;
    // A direct sub-folder's walk begins: the folders total of the trees done so far is due.
    virtual void SubFolderStarted() = 0;
    // A pass or a walk has counted files: the file totals are due.
    virtual void FileTotalsChanged() = 0;
    // The figures behind row `row`'s cells, once they are written, for a table of plain
    // numbers; the window shows the texts only.
    virtual void RowCounted(int /*row*/, const RowFigures& /*figures*/) {}
    // For a table of the files of the working folder and the trees below it: a file of the
    // working folder's own, as the first pass counts it; a direct sub-folder whose tree is
    // counted, with its bytes apparent and on the disk.
    virtual void OwnFileCounted(const TSearchRec& /*file*/) {}
    virtual void TreeCounted(const TSearchRec& /*folder*/, const ByteTotal& /*apparent*/,
                             const ByteTotal& /*used*/) {}

  protected:
    ~SummarySink() = default;
};

class TopFolderSummary {
  public:
    TopFolderSummary(SummaryFields& fields, FileSystem& files, SummarySink& sink,
                     const Separators& separators);

    // With `diskUsage` the figures' and the totals' size is the space on the disk, each file
    // once.
    void SetDiskUsage(bool diskUsage) { diskUsage_ = diskUsage; }

    // The summary's specification of the working folder, repaired, and the attribute mask of
    // its walks: 22 when `maskText` is exactly "*.*", else 63.
    void Prepare(const std::string& maskText);
    // Row 1 from the working folder's own entries, then a row per direct sub-folder from a walk
    // of its tree by `walker`, whose callback hands every entry to ProcessFile. `folderText` is
    // row 1's name: the folder's drive path without its letter and colon.
    void ScanTopFolders(const std::string& folderText, TFtw& walker);
    // What one entry of a walk adds to the counts.
    void ProcessFile(const TSearchRec& Info);
    void CollapseDoubleSeparator();

    TotalsTexts Totals() const;
    TotalsFigures TotalFigures() const;

  private:
    void CountWorkingFolder(const std::string& folderText);
    void WalkSubFolders(const std::string& workingFolder, TFtw& walker);
    // Adds a file's size and its space on the disk to the tree's and the summary's bytes.
    void CountFileBytes(const TSearchRec& file);
    void CountFolder(const TSearchRec& folder);
    // The bytes of the tree walked last, as the figures count them.
    ByteTotal TreeFigure() const;

    SummaryFields& f_;
    FileSystem& files_;
    SummarySink& sink_;
    const Separators& separators_;
    DiskUsageCount usage_;
    bool diskUsage_ = false;
};
