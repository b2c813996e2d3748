// The full-tree report's counting, shared by the window and the command line: the tree
// scanner's events go in; the log lines, the folder rows and the totals come out, in the order
// the window has always shown them. Who shows them (grid or table) is the sink.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ByteTotal.h"
#include "DiskUsageCount.h"
#include "HeldScanEvents.h"
#include "NestedFolderCounts.h"
#include "NumberText.h"
#include "ResultFigures.h"
#include "ResultTexts.h"

class FileSystem;
class FolderCount;
class TTreeScanner;

// The counters of the full-tree report, named as the window's state names them.
struct FullTreeCounters {
    std::int64_t FileCount = 0;
    std::int64_t FolderCount = 0;
    ByteTotal TotalBytes;
    std::int64_t SubFolderCount = 0;
    std::int64_t FolderFileCount = 0;
    ByteTotal FolderBytes;
    // As TotalBytes and FolderBytes, by the space on the disk, each file of several names once.
    ByteTotal UsedBytes;
    ByteTotal FolderUsedBytes;
    // Counting by disk usage: the space of the folders' own blocks, below the starting one, and
    // the mount points of other volumes the scan met and did not enter.
    ByteTotal FolderBlocks;
    std::int64_t MountPoints = 0;
};

class FullTreeSink {
  public:
    virtual void AddLogLine(std::string_view line) = 0;
    // The open row becomes `row`; a new, empty open row follows it.
    virtual void FinishRow(const RowTexts& row) = 0;
    // The Files and size cells of the last finished row, whose folder's files are reported.
    virtual void SetFileCells(const std::string& files, const std::string& size) = 0;
    // The Sub-Folders cell of the finished row `row` (the first is 1), whose count changed.
    virtual void SetSubFolderCell(int row, const std::string& text) = 0;

    // The figures behind the cells, for a table of plain numbers; the window shows the texts
    // only. Row `row` was finished for `folder` (its drive path, ending in ""); its
    // sub-folders changed; its files were counted.
    virtual void RowFinished(int /*row*/, const std::string& /*folder*/,
                             std::int64_t /*subFolders*/) {}
    virtual void SubFoldersCounted(int /*row*/, std::int64_t /*subFolders*/) {}
    virtual void FilesCounted(int /*row*/, std::int64_t /*files*/, const ByteTotal& /*bytes*/) {}
    // For a table of every entry: a file counted, by the record looked up; the folder of the
    // last row finished is the mount point of another volume (counting by disk usage only);
    // the scan has left its innermost open folder.
    virtual void FileCounted(const TSearchRec& /*file*/) {}
    virtual void OtherVolumeMet() {}
    virtual void FolderLeft() {}

  protected:
    ~FullTreeSink() = default;
};

// The starting folder's count runs on the file system's threads, where it has some, while the
// scan goes on: every row needs it, so the scan's events wait, each with what it looked up,
// and are handed on in order once the count is over (or once they fill kMostHeldBytes, when
// the scan waits for the count). Each folder is thus read by the count and by the scan at
// about the same time, and what the sink gets is what it would get after the count. A stop
// that comes before the count is over came, as the window showed it, during the count, where
// the folder-only scanner would have handled it before the starting folder's first file: the
// scan then ends, as shown, with that folder's own files, and what it entered meanwhile is
// dropped. An error
// that ends the scan while its events wait comes from outside the report (its own handlers
// run as the events are handed on, a log line's error with its line): what waits is dropped.
class FullTreeCount {
  public:
    // `nested` is the folder-only scanner of the nested count; its owner hands each folder it
    // enters to NestedDirectoryFound.
    FullTreeCount(FullTreeCounters& counters, FileSystem& files, TTreeScanner& nested,
                  FullTreeSink& sink, const Separators& separators);
    ~FullTreeCount();
    FullTreeCount(const FullTreeCount&) = delete;
    FullTreeCount& operator=(const FullTreeCount&) = delete;

    static constexpr std::size_t kMostHeldBytes = std::size_t{2} << 20;

    // A new scan: earlier nested counts are forgotten. The counters are the caller's to zero.
    // With `diskUsage` the totals' size is the space on the disk, each file once, and each
    // folder below the starting one is looked up for its own blocks.
    void Begin(bool diskUsage = false);
    // A folder the scan entered, its path ending in "\": counted and logged, its sub-folders
    // counted, its row finished.
    void DirectoryFound(const std::string& folder);
    // A file the scan reported: logged and counted, its size looked up by its path; the sink
    // gets the record, only its name when the file has gone since its folder was listed.
    void FileFound(const std::string& path);
    // The scan has left its innermost open folder; `complete` unless it was stopped.
    void DirectoryDone(bool complete);
    // A folder the nested count entered.
    void NestedDirectoryFound(const std::string& folder);
    // Called about once a frame while the file system counts folders on its threads, where the
    // folder-only scanner would have handled window events at every folder. A stop of that
    // scanner (its FContinueSearch cleared) stops such a count as well.
    std::function<void()> WhileCounting;
    // Whether the scan was asked to stop; unset, it never is.
    std::function<bool()> StopAsked;
    // Hands the sink the last row's Files and size cells when a file came since the last time.
    void WriteFileCells();

    TotalsTexts Totals() const;
    TotalsFigures TotalFigures() const;
    // Row 1's Sub-Folders after the walk: the folders entered below the starting one.
    std::int64_t StartRowSubFolderCount() const { return c_.FolderCount - 1; }
    std::string StartRowSubFolders() const;
    // The folders the nested counts have entered so far: the whole tree's, soon after the start.
    std::int64_t NestedFolders() const;
    // Whether the scan's events wait for the starting folder's count: the sink has none of
    // them yet.
    bool Holding() const { return holding_; }

  private:
    // What DirectoryFound, FileFound and DirectoryDone do with an event, held or not.
    void Enter(const std::string& folder, std::uint64_t blocks, bool otherVolume);
    void CountFile(const std::string& path, bool found);
    void Leave(bool complete);
    // Looks the file up into file_: true when found.
    bool LookUp(const std::string& path);
    // Hands on the events held once the count is over or they fill their room.
    void HandOnWhenDue();
    void HandOn();
    // Whether the scan's events from the starting folder's first sub-folder on are dropped,
    // for a stop asked before the count was over; Drop counts them till the start is left.
    bool CutAtFirstSubFolder() const;
    void Drop(HeldScanEvents::Kind what);
    void CountSubFolders(const std::string& folder);
    void LookUpFolderBlocks(const std::string& folder, std::uint64_t& blocks, bool& otherVolume);
    void FinishFolderRow(const std::string& folder);

    FullTreeCounters& c_;
    FileSystem& files_;
    TTreeScanner& nestedScanner_;
    FullTreeSink& sink_;
    const Separators& separators_;
    NestedFolderCounts nested_;
    DiskUsageCount usage_;
    bool diskUsage_ = false;
    TSearchRec file_;                          // the last file looked up
    int rows_ = 0;                             // the rows finished in this scan
    std::int64_t found_ = 0;                   // the folders the scan entered, held ones too
    std::unique_ptr<FolderCount> firstCount_;  // the starting folder's, until it is taken
    HeldScanEvents held_{kMostHeldBytes};
    bool holding_ = false;
    bool dropping_ = false;
    std::size_t droppedOpen_ = 0;    // the folders open while dropping, the starting one too
    std::int64_t countedSoFar_ = 0;  // by the file system's count under way
    bool fileCellsDue_ = false;
};
