// The two report commands of the command line, "summary" and "full", read from the arguments
// that follow the program's name: the folder, the mask, where the table and the log go.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

enum class ReportMode { Summary, Full };

struct ReportCommand {
    ReportMode Mode = ReportMode::Summary;
    std::string Folder;  // as given; empty for the working folder
    std::string Mask = "*.*";
    std::optional<std::string> Output;  // -o FILE; standard output otherwise
    std::optional<std::string> Log;     // --log FILE, full only
    std::string Format = "export";      // --format FORMAT: a name of TableFormats.h
    bool Progress = true;               // false with --no-progress
    bool DiskUsage = false;             // --disk-usage
    bool Verbose = false;               // --verbose: the account line whatever standard error is
};

// --help after a command: its usage is printed and nothing is scanned.
struct CommandHelp {
    ReportMode Mode = ReportMode::Summary;
};

// What is wrong with the arguments, in one line.
struct UsageError {
    std::string Message;
};

using ParsedCommand = std::variant<ReportCommand, CommandHelp, UsageError>;

// True when an output's name (after "-" became "/dev/stdout") is standard output.
bool IsStandardOutput(const std::string& name);
// True when `name` is one of the report commands.
bool IsReportCommand(const std::string& name);

// `args` are the arguments after the program's name, the command's name first.
ParsedCommand ParseReportCommand(const std::vector<std::string>& args);

// The refusal of a table and a log given one file, by one name or by two.
UsageError OneFileForBoth(const ReportCommand& command);

// The usage of one command; and the lines the program's own --help gives both commands.
std::string CommandUsage(ReportMode mode);
std::string CommandsHelp();
// The line after every usage error of the program, the window's options' too.
std::string TryHelpLine();
