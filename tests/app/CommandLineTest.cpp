// The program's command line as a user meets it: the real binary, started without a display
// and with Qt's platform left to its default, as on a console or over ssh.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

struct Ended {
    int ExitCode = -1;  // -1 when the program did not exit by itself (a signal, a core dump)
    std::string Out;
    std::string Err;
};

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with `arguments`; `display` is DISPLAY's value, empty for none. The
// variables that choose or name a display are all cleared first.
Ended RunProgram(const std::vector<std::string>& arguments, const std::string& display = "",
                 const std::string& binary = BRACKENFELL_BINARY) {
    const TempFolder folder;
    const std::string out = folder.Make("out");
    const std::string err = folder.Make("err");
    const pid_t child = fork();
    if (child == 0) {
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            unsetenv(name);
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(99);
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(98);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Contents(out), Contents(err)};
}

// A display number no X server listens on here.
std::string DeadDisplay() {
    for (int number = 77;; ++number) {
        struct stat socket {};
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        if (stat(path.c_str(), &socket) != 0) return ":" + std::to_string(number);
    }
}

const std::string kTry = "Try 'brackenfell --help' for more information.\n";

TEST(CommandLine, AnswersWithoutADisplay) {
    struct Case {
        std::vector<std::string> Arguments;
        int ExitCode;
        std::string OutStart;  // what standard output begins with
        std::string Err;       // all of standard error
    };
    const std::string version = std::string("brackenfell ") + BRACKENFELL_VERSION + "\n";
    const std::string usage = "Usage: brackenfell [options]\n";
    const std::vector<Case> cases = {
        {{"--help"}, 0, usage, ""},
        {{"-h"}, 0, usage, ""},
        {{"--version"}, 0, version, ""},
        {{"-v"}, 0, version, ""},
        // Qt's own options are taken, with their values, and left to Qt.
        {{"-platform", "offscreen", "-style", "Fusion", "--version"}, 0, version, ""},
        {{"--bogus"}, 2, "", "brackenfell: Unknown option 'bogus'.\n" + kTry},
        {{"-platform"}, 2, "", "brackenfell: Missing value after '-platform'.\n" + kTry},
        {{"frobnicate"}, 2, "", "brackenfell: unknown command 'frobnicate'\n" + kTry},
        // Nothing else beside --help or --version: a script's mistake is said, not ignored.
        {{"--version", "extra"},
         2,
         "",
         "brackenfell: option '--version' takes no other arguments\n" + kTry},
        {{"--help", "-v"}, 2, "", "brackenfell: option '--help' takes no other arguments\n" + kTry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments.front());
        const Ended ended = RunProgram(c.Arguments);
        EXPECT_EQ(ended.ExitCode, c.ExitCode);
        EXPECT_EQ(ended.Out.substr(0, c.OutStart.size()), c.OutStart);
        EXPECT_EQ(ended.Err, c.Err);
    }
}

TEST(CommandLine, HelpNamesTheOptionsAndTheThreadCount) {
    const std::string help = RunProgram({"--help"}).Out;
    for (const char* part : {"--help", "--version", "-platform", "BRACKENFELL_THREADS"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    EXPECT_EQ(help.find("<executable_name>"), std::string::npos);
}

TEST(CommandLine, WithoutAUsableDisplayTheWindowSaysSoInOneLine) {
    const Ended none = RunProgram({});
    EXPECT_EQ(none.ExitCode, 1);
    EXPECT_EQ(none.Err,
              "brackenfell: cannot open a window: no display (set DISPLAY or WAYLAND_DISPLAY)\n");
    EXPECT_EQ(none.Out, "");

    const std::string display = DeadDisplay();
    const Ended dead = RunProgram({}, display);
    EXPECT_EQ(dead.ExitCode, 1);
    EXPECT_EQ(dead.Err,
              "brackenfell: cannot open a window: no display answers at DISPLAY=" + display + "\n");
}

// The window is a module the program loads only to open a window: without it a report command
// runs all the same, and the window's start says in one line that it cannot open.
TEST(CommandLine, TheReportCommandsRunWithoutTheWindowsModule) {
    const TempFolder folder;
    const std::string alone = folder.Make("brackenfell");
    std::filesystem::copy_file(BRACKENFELL_BINARY, alone);
    const Ended report = RunProgram({"summary", folder.Path(), "--no-progress"}, "", alone);
    EXPECT_EQ(report.ExitCode, 0) << report.Err;
    // The folder holds the one file, the program.
    EXPECT_NE(report.Out.find("TOTAL:,0,1,"), std::string::npos) << report.Out;

    const Ended window = RunProgram({"--version"}, "", alone);
    EXPECT_EQ(window.ExitCode, 1);
    EXPECT_EQ(window.Err.rfind("brackenfell: cannot open a window: ", 0), 0u) << window.Err;
    EXPECT_NE(window.Err.find("brackenfell-window.so"), std::string::npos) << window.Err;
    EXPECT_EQ(window.Out, "");
}

}  // namespace
