// A report command from its arguments to its exit status, on injected services: where a host
// folder lies, where the texts go, the progress line and the interrupt.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class FileSystem;
class LocalClock;
class NameCollator;
class ProgressTerminal;
class RegionalSettings;

enum ExitStatus : int {
    kExitWritten = 0,
    kExitFailed = 1,  // the folder cannot be read, or the table or the log cannot be written
    kExitUsage = 2,
    kExitInterrupted = 130,  // Ctrl+C: nothing is written
};

// Where the command's texts go. Each call writes whole or not at all, and throws
// std::runtime_error with a one-line reason when it cannot.
class ReportOutput {
  public:
    virtual ~ReportOutput() = default;
    // A regular file or a missing one is replaced whole; a device, FIFO or socket is written
    // directly. `path` is as the user gave it.
    virtual void WriteFile(const std::string& path, std::string_view text) = 0;
    virtual void WriteStandardOutput(std::string_view text) = 0;
};

// The drive path of a host folder, or why there is none.
struct FolderPlace {
    std::optional<std::string> DrivePath;
    std::string Error;
};

struct CommandServices {
    FileSystem& Files;
    RegionalSettings& Regional;
    LocalClock& Clock;
    const NameCollator& Collator;
    ReportOutput& Output;
    std::ostream& Errors;
    // Places a host folder (relative to the working folder; "" is the working folder).
    std::function<FolderPlace(const std::string& hostFolder)> PlaceHostFolder;
    // The used inodes of the volume of drive `letter`; nothing where it is not known.
    std::function<std::optional<std::uint64_t>(char letter)> UsedInodes;
    // Standard error when it is a terminal; nothing otherwise.
    ProgressTerminal* Terminal = nullptr;
    // True once the user has asked the scan to stop (Ctrl+C).
    std::function<bool()> Interrupted;
};

// `args` are the arguments after the program's name, the command's name first.
int RunCommand(const std::vector<std::string>& args, CommandServices& services);
