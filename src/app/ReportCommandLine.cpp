#include "ReportCommandLine.h"

#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string_view>

#include "cli/Command.h"
#include "cli/CommandLine.h"
#include "cli/HostText.h"
#include "cli/Interrupt.h"
#include "cli/ProgressLine.h"
#include "platform/NameCollator.h"
#include "platform/ThreadsSetting.h"
#include "platform/host/base/HostClock.h"
#include "platform/host/base/HostRegionalSettings.h"
#include "platform/host/base/MountTable.h"
#include "platform/host/base/RealFolderPath.h"
#include "platform/host/base/StandardDescriptors.h"
#include "platform/host/reader/HostFileSystem.h"
#include "platform/host/writer/HostFileWriter.h"

namespace {

// Writes all of `text` to `fd`; false with errno set when the descriptor refuses.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void WriteStandardOutput(std::string_view text) {
    if (IsClosedStandardDescriptor(STDOUT_FILENO)) {
        throw std::runtime_error(ClosedDescriptorText(STDOUT_FILENO));
    }
    if (!WriteAll(STDOUT_FILENO, text)) {
        throw std::runtime_error(std::string("cannot write standard output: ") +
                                 std::strerror(errno));
    }
}

class StandardErrorTerminal : public ProgressTerminal {
  public:
    int Columns() override {
        winsize size{};
        if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
        return size.ws_col;
    }
    // A terminal that refuses the line loses only the line.
    void Write(std::string_view text) override { WriteAll(STDERR_FILENO, text); }
};

// The drive path of a host folder: its real path, links resolved, on a drive of the mount
// table. A folder on a file system without a letter (under /run, say) has none.
FolderPlace PlaceHostFolder(const MountTable& mounts, const std::string& folder) {
    const std::string shown = folder.empty() ? "." : folder;
    const std::optional<std::string> real = RealFolderPath(folder);
    if (!real) {
        return {std::nullopt,
                "cannot read folder " + QuotedPath(shown) + ": " + std::strerror(errno)};
    }
    const std::optional<DrivePath> path = mounts.DrivePathOf(*real);
    if (!path) {
        return {std::nullopt, "cannot scan folder " + QuotedPath(shown) +
                                  ": it lies on no drive (" + QuotedPath(*real) +
                                  ": its file system has no drive letter)"};
    }
    return {FormatDrivePath(*path), {}};
}

// Says once that BRACKENFELL_THREADS holds a value that is not taken.
void CheckThreadsSetting() {
    const char* value = std::getenv("BRACKENFELL_THREADS");
    if (ReadThreadsSetting(value).Understood) return;
    std::cerr << "brackenfell: BRACKENFELL_THREADS " << QuotedPath(value)
              << ": not understood (a plain number from 0 to " << kMostSetThreads
              << " is), the default is taken\n";
}

std::optional<struct statvfs> DriveStatus(const MountTable& mounts, char letter) {
    const DriveInfo* drive = mounts.Drive(letter);
    struct statvfs st {};
    if (drive == nullptr || ::statvfs(drive->Root.c_str(), &st) != 0) return std::nullopt;
    return st;
}

// Files less free files of the drive's file system; nothing where it reports no inodes.
std::optional<std::uint64_t> UsedInodes(const MountTable& mounts, char letter) {
    const std::optional<struct statvfs> st = DriveStatus(mounts, letter);
    if (!st || st->f_files == 0 || st->f_ffree > st->f_files) return std::nullopt;
    return st->f_files - st->f_ffree;
}

// Blocks less free blocks of the drive's file system, in bytes.
std::optional<std::uint64_t> UsedBytes(const MountTable& mounts, char letter) {
    const std::optional<struct statvfs> st = DriveStatus(mounts, letter);
    if (!st || st->f_bfree > st->f_blocks) return std::nullopt;
    return (st->f_blocks - st->f_bfree) * st->f_frsize;
}

}  // namespace

bool IsReportCommandLine(int argc, char** argv) {
    return argc >= 2 && IsReportCommand(argv[1]);
}

int RunReportCommandLine(int argc, char** argv) {
    // The regional settings and the collation follow the user's environment, as in the window.
    std::setlocale(LC_ALL, "");
    CatchInterrupt();
    CheckThreadsSetting();
    // Relative output paths name files in the folder the command was started in: the command
    // begins its files before the scan makes the scanned folder the working one.
    HostFileWriter writer;
    const MountTable mounts = MountTable::ReadHost();
    HostFileSystem files(mounts);
    HostRegionalSettings regional;
    HostClock clock;
    const NameCollator collator("");
    StandardErrorTerminal terminal;
    CommandServices services{
        files,
        regional,
        clock,
        collator,
        writer,
        WriteStandardOutput,
        std::cerr,
        [&](const std::string& folder) { return PlaceHostFolder(mounts, folder); },
        [&](char letter) { return UsedInodes(mounts, letter); },
        ::isatty(STDERR_FILENO) ? &terminal : nullptr,
        InterruptRaised,
        ::isatty(STDOUT_FILENO) != 0,
        [&](char letter) { return UsedBytes(mounts, letter); },
    };
    return RunCommand(std::vector<std::string>(argv + 1, argv + argc), services);
}
