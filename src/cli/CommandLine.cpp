#include "CommandLine.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string_view>

#include "HostText.h"
#include "TableFormats.h"

namespace {

struct OptionSpec {
    std::string_view Long;
    char Short;  // 0 for none
    bool TakesValue;
    bool FullOnly;
    bool NamesFile = false;  // its value is a file's name, which cannot be empty
};

constexpr OptionSpec kOptions[] = {
    {"mask", 0, true, false},         {"output", 'o', true, false, true},
    {"log", 0, true, true, true},     {"format", 0, true, false},
    {"no-progress", 0, false, false}, {"help", 'h', false, false},
    {"disk-usage", 0, false, false},  {"verbose", 0, false, false},
};

const OptionSpec* FindLong(std::string_view name) {
    for (const OptionSpec& option : kOptions) {
        if (option.Long == name) return &option;
    }
    return nullptr;
}

const OptionSpec* FindShort(char name) {
    for (const OptionSpec& option : kOptions) {
        if (option.Short != 0 && option.Short == name) return &option;
    }
    return nullptr;
}

std::string CommandName(ReportMode mode) {
    return mode == ReportMode::Summary ? "summary" : "full";
}

// "summary: unknown option '--x'": the command, what is wrong, and the argument in quotes.
UsageError Refused(const std::string& command, std::string_view what, std::string_view arg,
                   std::string_view after = "") {
    std::string message = command;
    message.append(": ").append(what).append(" ").append(QuotedPath(arg)).append(after);
    return UsageError{message};
}

// "-" names standard output, as for most tools; the writer writes it through its descriptor.
std::string OutputName(const std::string& value) {
    return value == "-" ? "/dev/stdout" : value;
}

// A character device (/dev/null, a terminal) is written directly and replaces nothing: any
// number of outputs may go to it.
bool IsCharacterDevice(const std::string& name) {
    std::error_code error;
    return std::filesystem::status(name, error).type() == std::filesystem::file_type::character;
}

// Two names of one file by their text: the log and the table cannot both replace it.
bool SameName(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path first = fs::absolute(a, error).lexically_normal();
    const fs::path second = fs::absolute(b, error).lexically_normal();
    return first == second && !IsCharacterDevice(a);
}

// What is wrong with where the table and the log go, or nothing.
std::optional<UsageError> RefusedOutputs(const std::string& name, const ReportCommand& command) {
    if (!command.Log) return std::nullopt;
    // Standard output takes one of them, whichever names it: the table goes there without -o.
    if (IsStandardOutput(*command.Log) && (!command.Output || IsStandardOutput(*command.Output))) {
        return Refused(name, "the table and the log cannot both go to", "standard output",
                       " (give the other one a FILE with -o or --log)");
    }
    if (command.Output && SameName(*command.Output, *command.Log)) return OneFileForBoth(command);
    return std::nullopt;
}

}  // namespace

bool IsStandardOutput(const std::string& name) {
    return name == "/dev/stdout" || name == "/dev/fd/1";
}

bool IsReportCommand(const std::string& name) {
    return name == "summary" || name == "full";
}

ParsedCommand ParseReportCommand(const std::vector<std::string>& args) {
    ReportCommand command;
    command.Mode = !args.empty() && args[0] == "full" ? ReportMode::Full : ReportMode::Summary;
    const std::string name = CommandName(command.Mode);
    bool folderGiven = false;
    bool optionsOver = false;
    std::set<std::string_view> given;  // the options with a value met so far
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsOver || arg.size() < 2 || arg[0] != '-') {
            if (folderGiven) return Refused(name, "more than one folder:", arg);
            // An empty name is most often an unset variable of a script: never the working folder.
            if (arg.empty()) return Refused(name, "empty folder name", arg);
            command.Folder = arg;
            folderGiven = true;
            continue;
        }
        if (arg == "--") {
            optionsOver = true;
            continue;
        }
        // --name, --name=value, -x, -xvalue.
        const OptionSpec* option = nullptr;
        std::optional<std::string> inlineValue;
        if (arg.starts_with("--")) {
            const std::size_t equals = arg.find('=');
            option = FindLong(std::string_view(arg).substr(
                2, equals == std::string::npos ? std::string::npos : equals - 2));
            if (equals != std::string::npos) inlineValue = arg.substr(equals + 1);
        } else {
            option = FindShort(arg[1]);
            if (arg.size() > 2) inlineValue = arg.substr(2);
        }
        if (option == nullptr) return Refused(name, "unknown option", arg);
        if (option->FullOnly && command.Mode != ReportMode::Full) {
            return Refused(name, "option", arg, " is for the full-tree report only (full)");
        }
        if (!option->TakesValue && inlineValue) {
            return Refused(name, "option", arg, " takes no value");
        }
        std::string value;
        if (option->TakesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return Refused(name, "option", arg, " needs a value");
            }
            // A second value would silently win over the first, as a second folder would.
            if (!given.insert(option->Long).second)
                return Refused(name, "option", arg, " given twice");
            if (value.empty() && option->NamesFile) {
                return Refused(name, "empty file name for", arg);
            }
        }
        if (option->Long == "help") {
            if (args.size() > 2) return Refused(name, "option", arg, " takes no other arguments");
            return CommandHelp{command.Mode};
        }
        if (option->Long == "mask") command.Mask = value;
        if (option->Long == "output") command.Output = OutputName(value);
        if (option->Long == "log") command.Log = OutputName(value);
        if (option->Long == "format") {
            if (FindTableFormat(value) == nullptr) {
                return Refused(name, "unknown format", value, " (" + TableFormatNames() + ")");
            }
            command.Format = value;
        }
        if (option->Long == "no-progress") command.Progress = false;
        if (option->Long == "disk-usage") command.DiskUsage = true;
        if (option->Long == "verbose") command.Verbose = true;
    }
    if (std::optional<UsageError> refused = RefusedOutputs(name, command)) return *refused;
    return command;
}

UsageError OneFileForBoth(const ReportCommand& command) {
    const std::string& output = command.Output.value_or("");
    const std::string& log = command.Log.value_or("");
    const std::string also =
        SameName(output, log) ? "" : ", which " + QuotedPath(log) + " names too";
    return Refused(CommandName(command.Mode), "the table and the log cannot both go to", output,
                   also);
}

// The lines both commands' usage ends with.
constexpr std::string_view kSharedOptions =
    "  --format FORMAT  export (the default): the text the window's Export writes;\n"
    "                   csv: for scripts, a header row, then a row per folder (host path,\n"
    "                   drive path, sub-folders, files, bytes: plain integers), then the\n"
    "                   totals (for example: --format csv -o usr.csv);\n"
    "                   json: the export format of ncdu, which 'ncdu -f FILE' browses\n"
    "                   (for example: --format json -o usr.json)\n"
    "  --disk-usage     sizes are the space on the disk (blocks), each file of several\n"
    "                   names once, as du counts them; at the end one line on standard\n"
    "                   error puts the drive's used bytes against those counted\n"
    "  --verbose        that line also when standard error is no terminal\n"
    "  -o, --output FILE  write the table to FILE, whole or not at all ('-': standard\n"
    "                   output)\n"
    "  --no-progress    no progress line on a terminal\n"
    "Exit status: 0 written; 1 folder unreadable or output not written; 2 usage;\n"
    "3 written, but folders below FOLDER could not be read: each is named on standard\n"
    "error (\"cannot read 'PATH': REASON\") and counted as empty; 130 interrupted.\n";

std::string CommandUsage(ReportMode mode) {
    if (mode == ReportMode::Summary) {
        return "Usage: brackenfell summary [FOLDER] [--mask PATTERN] [--format FORMAT] [-o FILE]\n"
               "                           [--disk-usage] [--verbose] [--no-progress]\n"
               "The top-level folder summary of FOLDER (default: the working folder), as the\n"
               "window's Export writes it.\n"
               "  --mask PATTERN   the file-type text: anything but \"*.*\" also counts volume\n"
               "                   labels and adds the mask line\n" +
               std::string(kSharedOptions);
    }
    return "Usage: brackenfell full [FOLDER] [--mask PATTERN] [--log FILE] [--format FORMAT]\n"
           "                        [-o FILE] [--disk-usage] [--verbose] [--no-progress]\n"
           "The full-tree report of FOLDER (default: the working folder), as the window's\n"
           "Export writes it.\n"
           "  --mask PATTERN   only files matching PATTERN (default \"*.*\", case ignored)\n"
           "  --log FILE       also write the report's log file to FILE ('-': standard output)\n" +
           std::string(kSharedOptions);
}

std::string CommandsHelp() {
    return "Commands (no window, no display needed):\n"
           "  summary [FOLDER] [--mask PATTERN] [--format FORMAT] [-o FILE] [--disk-usage]\n"
           "          [--verbose] [--no-progress]\n"
           "                   the top-level folder summary of FOLDER\n"
           "  full [FOLDER] [--mask PATTERN] [--log FILE] [--format FORMAT] [-o FILE]\n"
           "       [--disk-usage] [--verbose] [--no-progress]\n"
           "                   the full-tree report of FOLDER\n"
           "FOLDER is a drive path (C:\\usr) or a host path (/usr, relative too); the\n"
           "working folder by default. FORMAT is export (the default), csv or json.\n"
           "'brackenfell COMMAND --help' tells more.\n"
           "Exit status: 0 written, 1 folder unreadable or output not written, 2 usage,\n"
           "3 written but some folders below FOLDER unreadable (each named on standard\n"
           "error: brackenfell: cannot read 'PATH': REASON), 130 interrupted.\n"
           "For example: brackenfell summary /var/log -o log.txt || [ $? -eq 3 ]\n";
}

std::string TryHelpLine() {
    return "Try 'brackenfell --help' for more information.\n";
}
