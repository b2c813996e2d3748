// One report command on injected services, without a window: the scan, counted by the same
// code as the window's, and the texts the window's Export and log would write after it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "CommandLine.h"
#include "report/ByteTotal.h"

class TemporaryFile;

class FileSystem;
class LocalClock;
class NameCollator;
class RegionalSettings;

// What the scan has found so far, and the folder it reads.
struct ScanFigures {
    std::int64_t Folders = 0;
    std::int64_t Files = 0;
    ByteTotal Bytes;
    std::string_view Folder;
};

// Told of the folder once it is open, then of the scan's figures at every entry and of each
// folder it cannot read; it may throw to end the scan at once.
class ScanWatch {
  public:
    // `workingFolder` is the drive path being scanned, as the file system names it.
    virtual void Begin(const std::string& workingFolder) = 0;
    virtual void Update(const ScanFigures& figures) = 0;
    // The folder `hostPath` could not be listed (a search's error `code`): the scan counts it
    // as empty and goes on. Once a folder.
    virtual void Unread(const std::string& hostPath, int code) = 0;

  protected:
    ~ScanWatch() = default;
};

// The folder to scan cannot be opened or listed; the text names the folder and the reason.
class FolderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ReportServices {
    FileSystem& Files;
    RegionalSettings& Regional;
    LocalClock& Clock;
    const NameCollator& Collator;
    ScanWatch& Watch;
};

// What a scan can tell of the drive's space beyond the table, by disk usage: the files' blocks
// (each file once), the folders' own below the scanned one, the mount points it did not enter
// and the folders it could not read.
struct ScanAccount {
    ByteTotal Files;
    ByteTotal Folders;
    std::int64_t MountPoints = 0;
    std::int64_t Unreadable = 0;  // the folders below it that could not be listed
};

struct ReportResult {
    std::string Text;  // the table's text, or its rest where the format streams it to `table`
    ScanAccount Account;
};

// Scans the drive path `folder` as `command` says and gives the table's text in its format (a
// name of TableFormats.h); a full-tree report's log lines go to `log` when there is one, and a
// format that streams writes to `table` as the scan goes. `shownFolder` names the folder in a
// FolderError. The folder becomes the working folder, as the folder list makes it in the window.
ReportResult RunReport(const ReportCommand& command, const std::string& folder,
                       const std::string& shownFolder, TemporaryFile* log, TemporaryFile* table,
                       ReportServices& services);
