// The log of the full-tree report made two ways on the same tree: the window's results.txt
// (its log list, spilled once it passes what memory holds) and the command's --log file,
// byte for byte, with masks, on Windows-style cases the host cannot make.
#include <algorithm>

#include "WindowAndCommandFixture.h"
#include "controls/StringListBox.h"
#include "support/TempFolder.h"

namespace {

// Where two logs part, with a little of each: megabytes of both would drown the report.
std::string FirstDifference(const std::string& a, const std::string& b) {
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first;
    const std::size_t offset = static_cast<std::size_t>(at - a.begin());
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at byte " + std::to_string(offset) + ": \"" + a.substr(offset, 60) +
           "\" against \"" + b.substr(offset, 60) + "\"";
}

class CommandLogTest : public WindowAndCommandFixture {
  protected:
    CommandLogTest() { volume_.SetResultsFolder(programFolder_.Path() + "/"); }

    // The results.txt that the window writes after a full-tree scan of `folder` with `mask`.
    std::string WindowLog(const std::string& folder, const std::string& mask) {
        const auto form = Scanned(volume_, folder, true, mask, true);
        const auto log = writer_.Files.find(programFolder_.Path() + "/results.txt");
        return log != writer_.Files.end() ? log->second : "(no log)";
    }

    std::string CommandLog(const std::string& folder, const std::string& mask) {
        Writer.Files.clear();
        const CommandRun run =
            RunOn(volume_, {"full", folder, "--mask", mask, "--log", "log.txt", "-o", "t.txt"});
        // The unreadable folder is named, and its scan says that its totals are short.
        const bool named =
            run.Errors == "brackenfell: cannot read 'C:\\Data\\Locked': Access is denied\n";
        EXPECT_TRUE(run.Errors.empty() || named) << run.Errors;
        EXPECT_EQ(run.Status, named ? kExitIncomplete : kExitWritten);
        const auto log = Writer.Files.find("log.txt");
        return log != Writer.Files.end() ? log->second : "(no log)";
    }

    TempFolder programFolder_;
    WindowVolume volume_;
};

TEST_F(CommandLogTest, WindowAndCommandWriteTheSameLog) {
    // Entries the host cannot make: a file that vanishes before its look-up, an unreadable
    // folder, a volume label, a file of none of the six low bits, a comma in a name.
    volume_.AddFile("C:\\Data\\a.txt", 2048000);
    volume_.AddFile("C:\\Data\\X\\gone.txt", 77);
    volume_.FailLookups("C:\\Data\\X\\gone.txt");
    volume_.AddFolder("C:\\Data\\Locked\\Inner");
    volume_.SetUnreadable("C:\\Data\\Locked");
    volume_.AddEntry("C:\\Data\\LABEL", faVolumeID, 0);
    volume_.AddEntry("C:\\Data\\odd", 0x80, 4096);
    volume_.AddFile("C:\\Data\\Y,1\\.hidden.TXT", 10);
    // Enough long paths that the window's log list keeps only part of them in memory.
    const std::string deep = "C:\\Data\\Deep\\" + std::string(200, 'd') + "\\" +
                             std::string(200, 'e') + "\\" + std::string(200, 'f');
    const std::size_t lineBytes = deep.size() + 1 + 200;
    const std::size_t files = StringListBox::kMemoryBytes / lineBytes * 3 / 2;
    for (std::size_t i = 0; i < files; ++i) {
        volume_.AddFile(deep + "\\" + std::to_string(100000 + i) + std::string(194, 'n') +
                            (i % 2 == 0 ? ".txt" : ".bin"),
                        static_cast<std::int64_t>(i));
    }

    for (const std::string mask : {"*.*", "*.TXT", ""}) {
        SCOPED_TRACE(mask);
        const std::string window = WindowLog("C:\\Data", mask);
        const std::string command = CommandLog("C:\\Data", mask);
        EXPECT_TRUE(command == window) << FirstDifference(command, window);
        EXPECT_TRUE(window.starts_with("----C:\\Data\\----\r\n")) << window.substr(0, 80);
        if (mask == "*.*") {
            EXPECT_GT(window.size(), StringListBox::kMemoryBytes);
        }
    }
}

}  // namespace
