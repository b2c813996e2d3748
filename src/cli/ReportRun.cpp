#include "ReportRun.h"

#include <algorithm>

#include "HostText.h"
#include "TableFormats.h"
#include "UnreadFolders.h"
#include "platform/FileSystem.h"
#include "platform/FindError.h"
#include "platform/RegionalSettings.h"
#include "report/ExportText.h"
#include "report/FullTreeCount.h"
#include "report/TopFolderSummary.h"
#include "traversal/Traverse.h"
#include "traversal/TreeScan.h"

namespace {

struct ScanTotals {
    TotalsTexts Texts;
    TotalsFigures Figures;
    ScanAccount Account;
};

// The command handles no window events: the scan is stopped by its watch, which throws.
class NoEvents : public EventPump {
  public:
    void ProcessMessages() override {}
};

[[noreturn]] void FailFolder(const std::string& shownFolder, int code) {
    throw FolderError("cannot read folder " + QuotedPath(shownFolder) + ": " + FindErrorText(code));
}

// Makes `folder` the working folder and checks that it can be listed: a script must be able to
// tell an unreadable folder from an empty one, which the window shows alike.
void OpenFolder(FileSystem& files, const std::string& folder, const std::string& shownFolder) {
    if (const int code = files.SetCurrentDirectory(folder); code != kFindOk) {
        FailFolder(shownFolder, code);
    }
    std::string spec = files.CurrentDirectory();
    if (!spec.ends_with('\\')) spec += '\\';
    TSearchRec rec;
    const int code = files.FindFirst(spec + "*.*", faAnyFile, rec, SearchDetail::Kind);
    files.FindClose(rec);
    if (code != kFindOk && code != kErrorFileNotFound && code != kErrorNoMoreFiles) {
        FailFolder(shownFolder, code);
    }
}

ScanTotals RunFullTree(TableFormat& table, const std::string& folder, const ReportCommand& command,
                       const Separators& separators, ReportServices& services) {
    NoEvents pump;
    TTreeScanner scanner(services.Files, services.Collator, pump);
    TTreeScanner nested(services.Files, services.Collator, pump);
    FullTreeCounters counters;
    FullTreeCount count(counters, services.Files, nested, table, separators);
    // The nested count of the starting folder enters every folder first: it is progress too.
    const auto watch = [&](const std::string& path) {
        services.Watch.Update({std::max(counters.FolderCount, count.NestedFolders()),
                               counters.FileCount, counters.TotalBytes, path});
    };
    scanner.OnDirectoryFound = [&](TTreeScanner& sender) {
        count.DirectoryFound(sender.FileFound());
        watch(sender.FileFound());
    };
    scanner.OnFileFound = [&](TTreeScanner& sender) {
        count.FileFound(sender.FileFound());
        watch(sender.FileFound());
    };
    scanner.OnDirectoryDone = [&](TTreeScanner& sender) {
        count.DirectoryDone(sender.FContinueSearch);
    };
    nested.OnDirectoryFound = [&](TTreeScanner& sender) {
        count.NestedDirectoryFound(sender.FileFound());
        watch(sender.FileFound());
    };
    count.WhileCounting = [&] { watch(scanner.FileFound()); };
    scanner.SetInitialDirectory(folder);
    scanner.SetFileMask(command.Mask);
    count.Begin(command.DiskUsage);
    scanner.StartSearch();
    count.WriteFileCells();
    table.EndFullTree(count.StartRowSubFolders(), count.StartRowSubFolderCount());
    return {count.Totals(),
            count.TotalFigures(),
            {counters.UsedBytes, counters.FolderBlocks, counters.MountPoints}};
}

ScanTotals RunSummary(TableFormat& table, const std::string& folder, const ReportCommand& command,
                      const Separators& separators, ReportServices& services) {
    SummaryFields fields;
    TopFolderSummary summary(fields, services.Files, table, separators);
    TFtw walker(services.Files);
    walker.OnProcessFile = [&](const std::string& path, const TSearchRec& info) {
        summary.ProcessFile(info);
        // The trees done, the one being walked, and the direct sub-folders begun so far.
        services.Watch.Update(
            {static_cast<std::int64_t>(fields.SummaryFolders) + fields.ListBox2Count +
                 fields.GridRow - 1,
             static_cast<std::int64_t>(fields.SummaryFiles) + fields.ListBox3Count,
             fields.SummaryBytes, path});
        return true;
    };
    summary.SetDiskUsage(command.DiskUsage);
    summary.Prepare(command.Mask);
    // Row 1 is named by the folder's drive path without its letter and colon.
    summary.ScanTopFolders(folder.substr(2), walker);
    return {summary.Totals(),
            summary.TotalFigures(),
            {fields.SummaryUsedBytes, fields.FolderBlocks, fields.MountPoints}};
}

}  // namespace

ReportResult RunReport(const ReportCommand& command, const std::string& folder,
                       const std::string& shownFolder, TemporaryFile* log, TemporaryFile* table,
                       ReportServices& services) {
    OpenFolder(services.Files, folder, shownFolder);
    const std::string working = services.Files.CurrentDirectory();
    services.Watch.Begin(working);
    const LocaleInfo locale = services.Regional.Read();
    const Separators separators = SeparatorsFrom(locale);
    // The starting folder can be read: any folder the scan cannot read lies below it. The
    // format is made after the file system it reads, and is told once it is there.
    std::unique_ptr<TableFormat> format;
    std::int64_t unread = 0;
    // Another volume's mount point is not entered by design, as `du -x` does: it is marked in
    // the formats that can say so, but it is no folder that could not be read.
    UnreadFolders files(services.Files, [&](const std::string& folder, int code) {
        const bool otherVolume = code == kErrorNotSameDevice;
        if (format) format->FolderUnread(folder, otherVolume);
        if (otherVolume) return;
        services.Watch.Unread(services.Files.HostPath(folder), code);
        ++unread;
    });
    ReportServices scan{files, services.Regional, services.Clock, services.Collator,
                        services.Watch};
    format = FindTableFormat(command.Format)->Make({working, log, files, table, command.DiskUsage});

    const ScanTotals totals = command.Mode == ReportMode::Full
                                  ? RunFullTree(*format, working, command, separators, scan)
                                  : RunSummary(*format, working, command, separators, scan);
    format->FlushLog();
    ScanAccount account = totals.Account;
    account.Unreadable = unread;
    return {format->Text({command.Mask, totals.Texts, totals.Figures, services.Clock.Now(),
                          PatternsFrom(locale)}),
            account};
}
