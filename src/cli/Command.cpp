#include "Command.h"

#include <memory>

#include "CommandLine.h"
#include "HostText.h"
#include "ProgressLine.h"
#include "ReportRun.h"
#include "platform/FileWriter.h"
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

  private:
    CommandServices& services_;
    ProgressLine* progress_;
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
    std::string text;
    try {
        if (command.Log) log = services.Writer.Begin(*command.Log, FileTarget::ChosenOrStream);
        if (command.Output) {
            table = services.Writer.Begin(*command.Output, FileTarget::ChosenOrStream);
        } else {
            services.StandardOutput({});
        }
        if (OneFile(log.get(), table.get())) return Usage(services, OneFileForBoth(command));
        text =
            RunReport(command.Mode, folder, shown, command.Mask, command.Format, log.get(), report);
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
            table->Append(text);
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
            services.StandardOutput(text);
        }
    } catch (const WriteError& error) {
        return FailWrite(services, error, logWritten);
    } catch (const std::runtime_error& error) {
        return Fail(services, error.what() + logWritten);
    }
    return kExitWritten;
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
