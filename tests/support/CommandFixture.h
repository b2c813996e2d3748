// A report command on injected services: the in-memory volume, fixed regional settings and
// clock, a writer that keeps what it is given (or refuses named files), standard output in a
// string, and a count of the scan's entries after which Ctrl+C comes.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "platform/LocalClock.h"
#include "platform/NameCollator.h"
#include "platform/RegionalSettings.h"
#include "platform/memory/MemoryVolume.h"
#include "support/EnglishLocale.h"
#include "support/MemoryWriter.h"

class CommandRegional : public RegionalSettings {
  public:
    LocaleInfo Read() override { return EnglishLocale(); }
};

class CommandClock : public LocalClock {
  public:
    SystemTime Now() override { return {1998, 12, 16, 14, 5, 9, 0}; }
};

struct CommandRun {
    int Status = -1;
    std::string Errors;
};

class CommandFixture {
  public:
    // Runs `args` (the command's name first) on `files`, writing by `writer` (by default the
    // one in memory).
    CommandRun RunOn(FileSystem& files, const std::vector<std::string>& args) {
        return RunOn(files, Writer, args);
    }
    CommandRun RunOn(FileSystem& files, FileWriter& writer, const std::vector<std::string>& args) {
        std::ostringstream errors;
        int updates = 0;
        CommandServices services{
            files,
            Regional,
            Clock,
            Collator,
            writer,
            [this](std::string_view text) { Standard += text; },
            errors,
            [](const std::string& folder) { return PlaceHostFolder(folder); },
            [](char) { return std::optional<std::uint64_t>(); },
            nullptr,
            [&] { return InterruptAfter && ++updates > *InterruptAfter; },
            false,
            UsedBytes,
        };
        const int status = RunCommand(args, services);
        return {status, errors.str()};
    }

    // Host folders: "host/..." stands for the drive path C:\host\...; anything else has none.
    static FolderPlace PlaceHostFolder(const std::string& folder) {
        if (!folder.starts_with("host")) return {std::nullopt, "'" + folder + "' lies on no drive"};
        std::string path = "C:\\" + folder;
        for (char& c : path) c = c == '/' ? '\\' : c;
        return {path, {}};
    }

    CommandRegional Regional;
    CommandClock Clock;
    NameCollator Collator{"en_US"};
    MemoryWriter Writer;
    std::string Standard;  // what went to standard output
    std::optional<int> InterruptAfter;
    // The drives' used bytes, for the account of --disk-usage; none by default.
    std::function<std::optional<std::uint64_t>(char letter)> UsedBytes;
};
