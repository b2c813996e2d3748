// The report command's table and log on real folders, through the host's writer: for each kind
// of target, the exit status and what stands at every name afterwards (kept, replaced, nothing
// made). The scan is of the in-memory volume; failures the host cannot make for root come from
// injected calls. Tests run as root: another user's link is a link given to another uid.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "platform/host/writer/HostFileWriter.h"
#include "support/CommandFixture.h"
#include "support/FailingCalls.h"
#include "support/TempFolder.h"

namespace {

constexpr uid_t kOtherUser = 65534;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// What stands at a name after the command.
enum class Outcome { Old, Table, Log, Link };

class HostOutputTargetTest : public ::testing::Test, public CommandFixture {
  protected:
    HostOutputTargetTest() {
        Volume.AddFile("C:\\Data\\a.txt", 2048000);
        Volume.AddFile("C:\\Data\\X\\b.txt", 512000);
    }

    // Every name below `folder` but the folders, with what stands there.
    static std::map<std::string, Outcome> Found(const std::string& folder, const std::string& table,
                                                const std::string& log) {
        std::map<std::string, Outcome> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_directory() && !entry.is_symlink()) continue;
            const std::string name = entry.path().lexically_relative(folder).string();
            if (entry.is_symlink()) {
                found[name] = Outcome::Link;
                continue;
            }
            const std::string bytes = ReadAll(entry.path().string());
            found[name] = bytes == table ? Outcome::Table
                          : bytes == log ? Outcome::Log
                                         : Outcome::Old;
            if (found[name] == Outcome::Old) {
                EXPECT_EQ(bytes, "old") << name;
            }
        }
        return found;
    }

    MemoryVolume Volume;
    TempFolder temp_;
};

TEST_F(HostOutputTargetTest, EachTargetWrittenRefusedOrKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    // The texts the command writes, from a run that nothing disturbs.
    HostFileWriter plain;
    ASSERT_EQ(RunOn(Volume, plain,
                    {"full", "C:\\Data", "--log", temp_.Make("log"), "-o", temp_.Make("table")})
                  .Status,
              kExitWritten);
    const std::string table = ReadAll(temp_.Make("table"));
    const std::string log = ReadAll(temp_.Make("log"));
    ASSERT_NE(table, log);

    using Make = std::function<void(const TempFolder&, const std::string& at)>;
    const auto sharedFolder = [](mode_t mode) {
        return [mode](const TempFolder& temp, const std::string& at) {
            temp.AddFolder(at + "/private");
            WriteAll(temp.Make(at + "/private/victim.txt"), "old");
            temp.AddFolder(at + "/shared");
            ::chmod(temp.Make(at + "/shared").c_str(), mode);
            temp.AddLink(at + "/shared/report.txt", temp.Make(at + "/private/victim.txt"));
            ::lchown(temp.Make(at + "/shared/report.txt").c_str(), kOtherUser, kOtherUser);
        };
    };
    const Make oldFiles = [](const TempFolder& temp, const std::string& at) {
        WriteAll(temp.Make(at + "/out.txt"), "old");
        WriteAll(temp.Make(at + "/log.txt"), "old");
    };
    FailingCalls calls;
    const struct {
        const char* Name;
        Make Before;
        std::vector<std::string> Args;  // after the command and its folder; names in the case's
        int Status;                     // own folder
        std::map<std::string, Outcome> After;
        std::string Errors;  // the end of what standard error holds
        std::function<void()> Fail = [] {};
    } cases[] = {
        {"another user's link in a sticky folder writable by all",
         sharedFolder(01777),
         {"-o", "shared/report.txt"},
         kExitFailed,
         {{"private/victim.txt", Outcome::Old}, {"shared/report.txt", Outcome::Link}},
         ": The link is owned by another user in a shared folder\n"},
        {"another user's link in a folder of one's own that is not sticky",
         sharedFolder(0777),
         {"-o", "shared/report.txt"},
         kExitWritten,
         {{"private/victim.txt", Outcome::Table}, {"shared/report.txt", Outcome::Link}},
         ""},
        {"log by a link to the table's file",
         [](const TempFolder& temp, const std::string& at) {
             WriteAll(temp.Make(at + "/report.txt"), "old");
             temp.AddLink(at + "/alias.txt", "report.txt");
         },
         {"--log", "alias.txt", "-o", "report.txt"},
         kExitUsage,
         {{"report.txt", Outcome::Old}, {"alias.txt", Outcome::Link}},
         "' names too\nTry 'brackenfell --help' for more information.\n"},
        {"log by a hard link to the table's file",
         [](const TempFolder& temp, const std::string& at) {
             WriteAll(temp.Make(at + "/report.txt"), "old");
             std::filesystem::create_hard_link(temp.Make(at + "/report.txt"),
                                               temp.Make(at + "/hard.txt"));
         },
         {"--log", "hard.txt", "-o", "report.txt"},
         kExitUsage,
         {{"report.txt", Outcome::Old}, {"hard.txt", Outcome::Old}},
         "' names too\nTry 'brackenfell --help' for more information.\n"},
        {"one new file by two folder names",
         [](const TempFolder& temp, const std::string& at) {
             temp.AddFolder(at + "/dir");
             temp.AddLink(at + "/dirlink", "dir");
         },
         {"--log", "dir/new.txt", "-o", "dirlink/new.txt"},
         kExitUsage,
         {{"dirlink", Outcome::Link}},
         "' names too\nTry 'brackenfell --help' for more information.\n"},
        {"disk full for the table after the log was written",
         oldFiles,
         {"--log", "log.txt", "-o", "out.txt"},
         kExitFailed,
         {{"out.txt", Outcome::Old}, {"log.txt", Outcome::Old}},
         "out.txt': No space left on device\n",
         [&] { calls.FailWrite = [&](std::size_t written) { return written >= log.size(); }; }},
        {"the table's rename refused after the log's",
         oldFiles,
         {"--log", "log.txt", "-o", "out.txt"},
         kExitFailed,
         {{"out.txt", Outcome::Old}, {"log.txt", Outcome::Log}},
         "out.txt': Invalid cross-device link; the log was written to '",
         [&] { calls.RenamesBeforeFailure = 1; }},
        {"log to a device, table to a file",
         oldFiles,
         {"--log", "/dev/null", "-o", "out.txt"},
         kExitWritten,
         {{"out.txt", Outcome::Table}, {"log.txt", Outcome::Old}},
         ""},
        {"-o twice",
         oldFiles,
         {"-o", "out.txt", "-o", "log.txt"},
         kExitUsage,
         {{"out.txt", Outcome::Old}, {"log.txt", Outcome::Old}},
         "full: option '-o' given twice\nTry 'brackenfell --help' for more information.\n"},
        {"log and table both to one character device",
         [](const TempFolder&, const std::string&) {},
         {"--log", "/dev/null", "-o", "/dev/null"},
         kExitWritten,
         {},
         ""},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string at = "case" + std::to_string(++number);
        temp_.AddFolder(at);
        c.Before(temp_, at);
        calls = FailingCalls();
        c.Fail();
        std::vector<std::string> args = {"full", "C:\\Data"};
        for (const std::string& arg : c.Args) {
            args.push_back(
                arg.starts_with('-') || arg.starts_with('/') ? arg : temp_.Make(at + "/" + arg));
        }
        HostFileWriter writer(calls);
        const CommandRun run = RunOn(Volume, writer, args);
        EXPECT_EQ(run.Status, c.Status);
        if (c.Errors.empty()) {
            EXPECT_EQ(run.Errors, "");
        } else {
            EXPECT_TRUE(run.Errors.starts_with("brackenfell: ")) << run.Errors;
            EXPECT_NE(run.Errors.find(c.Errors), std::string::npos) << run.Errors;
        }
        EXPECT_EQ(Found(temp_.Make(at), table, log), c.After);
    }
}

}  // namespace
