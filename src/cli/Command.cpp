#include "Command.h"

#include <memory>

#include "CommandLine.h"
#include "DiskAccount.h"
#include "HostText.h"
#include "ProgressLine.h"
#include "ReportRun.h"
#include "TableFormats.h"
#include "platform/FileSystem.h"
#include "platform/FileWriter.h"
#include "platform/FindError.h"
#include "platform/RegionalSettings.h"

namespace {

constexpr std::string_view kProgram = "brackenfell: ";

struct ScanInterrupted {};

// The drive-path form of a folder argument: a letter, ":" and "\".
bool IsDrivePathArgument(const std::string& folder) {
    return folder.size() >= 3 &&
           ((folder[0] >= 'a' && folder[0] <= 'z') || (folder[0] >= 'A' && folder[0] <= 'Z')) &&
           folder[1] == ':' && folder[2] == '\\';
}

bool IsDriveRoot(const std::string& drivePath) {
    return drivePath.size() == 3;
}

// Stops the scan once Ctrl+C has come, and keeps the progress line.
class CommandWatch : public ScanWatch {
  public:
    CommandWatch(CommandServices& services, ProgressLine* progress)
        : services_(services), progress_(progress) {}

    void Begin(const std::string& workingFolder) override {
        if (progress_ == nullptr) return;
        progress_->Begin(IsDriveRoot(workingFolder) && services_.UsedInodes
                             ? services_.UsedInodes(static_cast<char>(workingFolder[0] | 0x20))
                             : std::nullopt);
    }
    void Update(const ScanFigures& figures) override {
        if (services_.Interrupted && services_.Interrupted()) throw ScanInterrupted{};
        if (progress_ != nullptr) progress_->Update(figures);
    }
    // As du names them: the host path and the reason, on a line of its own.
    void Unread(const std::string& hostPath, int code) override {
        if (progress_ != nullptr) progress_->Clear();
        services_.Errors << kProgram << "cannot read " << QuotedPath(hostPath) << ": "
                         << FindErrorText(code) << '\n';
        ++unread_;
    }

    // The folders that could not be read.
    std::int64_t UnreadCount() const { return unread_; }

  private:
    CommandServices& services_;
    ProgressLine* progress_;
    std::int64_t unread_ = 0;
};

int Fail(CommandServices& services, const std::string& message) {
    services.Errors << kProgram << message << '\n';
    return kExitFailed;
}

// "cannot write 'PATH': REASON", and what was written before it when anything was.
int FailWrite(CommandServices& services, const WriteError& error, const std::string& after = "") {
    return Fail(services,
                "cannot write " + QuotedPath(error.HostPath()) + ": " + error.Reason() + after);
}

int Usage(CommandServices& services, const UsageError& usage) {
    services.Errors << kProgram << usage.Message << '\n' << TryHelpLine();
    return kExitUsage;
}

// True when the table and the log are one file by two names (a link, a hard link).
bool OneFile(const PendingFile* log, const PendingFile* table) {
    if (log == nullptr || table == nullptr) return false;
    const std::optional<FileIdentity> identity = log->Identity();
    return identity && identity == table->Identity();
}

// A table that goes to standard output as the scan writes it waits in a file of no name, so
// that memory does not grow with it and an interrupted scan writes nothing.
std::unique_ptr<TemporaryFile> StandardOutputTable(const ReportCommand& command,
                                                   CommandServices& services) {
    if (command.Output || !FindTableFormat(command.Format)->Streams) return nullptr;
    return services.Writer.Scratch();
}

void CopyToStandardOutput(TemporaryFile& file, CommandServices& services) {
    std::string buffer(std::size_t{1} << 20, '\0');
    std::uint64_t offset = 0;
    while (const std::size_t read = file.ReadAt(offset, buffer)) {
        services.StandardOutput(std::string_view(buffer).substr(0, read));
        offset += read;
    }
}

// The drive's used bytes against those the scan counted, when standard error is a terminal or
// the user asked for it.
void PrintAccount(const ReportCommand& command, const ScanAccount& scan,
                  CommandServices& services) {
    if (!command.DiskUsage || (services.Terminal == nullptr && !command.Verbose)) return;
    const std::string working = services.Files.CurrentDirectory();
    const char letter = static_cast<char>(working[0] | 0x20);
    const std::optional<std::uint64_t> used =
        services.UsedBytes ? services.UsedBytes(letter) : std::nullopt;
    if (!used) return;
    const std::string root = std::string(1, letter) + ":\\";
    const std::string outside = IsDriveRoot(working) ? "" : services.Files.HostPath(working);
    services.Errors << DiskAccountLine(
        {std::string(1, letter) + ": [" + services.Files.HostPath(root) + "]", *used, scan.Files,
         scan.Folders, outside, scan.Unreadable, scan.MountPoints});
}

int Run(const ReportCommand& command, CommandServices& services) {
    const std::string shown = command.Folder.empty() ? "." : command.Folder;
    std::string folder = command.Folder;
    if (!IsDrivePathArgument(folder)) {
        const FolderPlace place = services.PlaceHostFolder(folder);
        if (!place.DrivePath) return Fail(services, place.Error);
        folder = *place.DrivePath;
    }

    std::unique_ptr<ProgressLine> progress;
    if (command.Progress && services.Terminal != nullptr) {
        progress = std::make_unique<ProgressLine>(*services.Terminal,
                                                  SeparatorsFrom(services.Regional.Read()));
    }
    CommandWatch watch(services, progress.get());
    ReportServices report{services.Files, services.Regional, services.Clock, services.Collator,
                          watch};
    // Both files are begun before the scan, so a refused one ends the command at once; released
    // uncommitted (a failure, Ctrl+C), they leave nothing behind. A closed standard output is
    // refused as early.
    std::unique_ptr<PendingFile> log;
    std::unique_ptr<PendingFile> table;
    std::unique_ptr<TemporaryFile> standardTable;
    ReportResult result;
    try {
        if (command.Log) log = services.Writer.Begin(*command.Log, FileTarget::ChosenOrStream);
        if (command.Output) {
            table = services.Writer.Begin(*command.Output, FileTarget::ChosenOrStream);
        } else {
            services.StandardOutput({});
        }
        if (OneFile(log.get(), table.get())) return Usage(services, OneFileForBoth(command));
        standardTable = StandardOutputTable(command, services);
        result = RunReport(command, folder, shown, log.get(),
                           table ? table.get() : standardTable.get(), report);
    } catch (const ScanInterrupted&) {
        if (progress) progress->Clear();
        return kExitInterrupted;
    } catch (const WriteError& error) {
        if (progress) progress->Clear();
        return FailWrite(services, error);
    } catch (const std::runtime_error& error) {
        if (progress) progress->Clear();
        return Fail(services, error.what());
    }
    // The table on the same terminal starts on a clean line; elsewhere the last figures stay.
    if (progress)
        progress->Finish(services.OutputIsTerminal &&
                         (!command.Output || IsStandardOutput(*command.Output)));

    // Both files are whole and on the disk before either takes its name, and the log takes its
    // name first: when anything fails up to there, nothing at all is written.
    try {
        if (log) log->Prepare();
        if (table) {
            table->Append(result.Text);
            table->Prepare();
        }
        if (log) log->Commit();
    } catch (const WriteError& error) {
        return FailWrite(services, error);
    } catch (const std::runtime_error& error) {
        return Fail(services, error.what());
    }
    const std::string logWritten =
        log ? "; the log was written to " + QuotedPath(*command.Log) : std::string();
    try {
        if (table) {
            table->Commit();
        } else {
            if (standardTable) CopyToStandardOutput(*standardTable, services);
            services.StandardOutput(result.Text);
        }
    } catch (const WriteError& error) {
        return FailWrite(services, error, logWritten);
    } catch (const std::runtime_error& error) {
        return Fail(services, error.what() + logWritten);
    }
    PrintAccount(command, result.Account, services);
    return watch.UnreadCount() == 0 ? kExitWritten : kExitIncomplete;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, CommandServices& services) {
    const ParsedCommand parsed = ParseReportCommand(args);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) return Usage(services, *usage);
    if (const auto* help = std::get_if<CommandHelp>(&parsed)) {
        try {
            services.StandardOutput(CommandUsage(help->Mode));
        } catch (const std::runtime_error& error) {
            return Fail(services, error.what());
        }
        return kExitWritten;
    }
    return Run(std::get<ReportCommand>(parsed), services);
}
