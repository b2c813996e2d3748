// One output format of the report commands' table. The shared counting fills it through its
// sinks as the scan goes; once the scan is over it gives the table's text. Every format keeps
// the full-tree report's log alike: its lines go, a megabyte at a time, into the file that
// becomes the log, so memory does not grow with them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/FileWriter.h"
#include "platform/LocalClock.h"
#include "report/DateTimeText.h"
#include "report/FullTreeCount.h"
#include "report/ResultTexts.h"
#include "report/TopFolderSummary.h"

class FileSystem;

// What a format is made for: the scanned folder, the log and the file system the scan reads.
struct TableSetting {
    std::string Folder;  // the drive path scanned, as the file system names it
    TemporaryFile* Log = nullptr;
    FileSystem& Files;
    // Where a format that streams writes its table as the scan goes; for the others nothing.
    TemporaryFile* Table = nullptr;
    bool DiskUsage = false;  // the sizes are the space on the disk, each file once
};

// What the table's text is made of besides the rows, once the scan is over.
struct TableEnd {
    std::string Mask;
    TotalsTexts Texts;
    TotalsFigures Figures;
    SystemTime Now;
    DateTimePatterns Patterns;
};

class TableFormat : public FullTreeSink, public SummarySink {
  public:
    explicit TableFormat(TemporaryFile* log) : log_(log) {}
    virtual ~TableFormat() = default;
    TableFormat(const TableFormat&) = delete;
    TableFormat& operator=(const TableFormat&) = delete;

    // The end of a full-tree report: row 1's Sub-Folders, then the open row goes.
    virtual void EndFullTree(const std::string& text, std::int64_t subFolders) = 0;
    virtual std::string Text(const TableEnd& end) = 0;

    // A folder below the scanned one could not be listed: its drive path, without a final "\";
    // `otherVolume` when it is the mount point of another volume, which the scan does not enter.
    virtual void FolderUnread(const std::string& /*folder*/, bool /*otherVolume*/) {}

    // The log lines still held go to the log's file.
    void FlushLog();
    void AddLogLine(std::string_view line) final;
    void SubFolderStarted() override {}
    void FileTotalsChanged() override {}

  private:
    TemporaryFile* log_;
    std::string logBuffer_;
};
