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
class FileWriter;
class LocalClock;
class NameCollator;
class ProgressTerminal;
class RegionalSettings;

enum ExitStatus : int {
    kExitWritten = 0,
    kExitFailed = 1,  // the folder cannot be read, or the table or the log cannot be written
    kExitUsage = 2,
    kExitIncomplete = 3,     // written, but some folders could not be read: the totals are short
    kExitInterrupted = 130,  // Ctrl+C: nothing is written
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
    // The table and the log: a regular or missing file is replaced whole or not at all, a
    // device, FIFO or socket written directly.
    FileWriter& Writer;
    // Writes all of a text to standard output; throws std::runtime_error when it cannot, and for
    // an empty text when standard output is closed.
    std::function<void(std::string_view text)> StandardOutput;
    std::ostream& Errors;
    // Places a host folder (relative to the working folder; "" is the working folder).
    std::function<FolderPlace(const std::string& hostFolder)> PlaceHostFolder;
    // The used inodes of the volume of drive `letter`; nothing where it is not known.
    std::function<std::optional<std::uint64_t>(char letter)> UsedInodes;
    // Standard error when it is a terminal; nothing otherwise.
    ProgressTerminal* Terminal = nullptr;
    // True once the user has asked the scan to stop (Ctrl+C).
    std::function<bool()> Interrupted;
    // Standard output is the terminal the progress line is on.
    bool OutputIsTerminal = false;
    // The used bytes of the volume of drive `letter` (its blocks less its free blocks); nothing
    // where they are not known.
    std::function<std::optional<std::uint64_t>(char letter)> UsedBytes = nullptr;
};

// `args` are the arguments after the program's name, the command's name first.
int RunCommand(const std::vector<std::string>& args, CommandServices& services);
