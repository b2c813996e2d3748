// The program's binary started with standard descriptors closed, as a careless cron job or
// `cmd >&-` starts it: no file of its own takes their numbers, and output meant for a closed
// standard output is refused with a message that says so.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/host/base/UniqueFd.h"
#include "support/ChildProgram.h"
#include "support/HostTree.h"
#include "support/TempFolder.h"

namespace {

// Runs the program in `folder` with `arguments`, the descriptors in `closed` closed.
ChildEnded RunClosed(const std::string& folder, const std::vector<std::string>& arguments,
                     const std::set<int>& closed) {
    const UniqueFd at(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::vector<std::string> argv{BRACKENFELL_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunChild(argv, {at.Get(), closed});
}

// The table without its first line, the date and time of the run.
std::string AfterDateLine(const std::string& table) {
    return table.substr(table.find("\r\n"));
}

class ClosedDescriptorsTest : public ::testing::Test {
  protected:
    ClosedDescriptorsTest() {
        temp_.AddFolder("tree");
        temp_.AddFolder("tree/sub");
        temp_.AddFile("tree/a.txt", 3000);
        temp_.AddFile("tree/sub/b.txt", 5000);
        temp_.AddFolder("run");
    }
    std::string Run(const std::string& name) const { return temp_.Make("run/" + name); }

    TempFolder temp_;
};

// Each file holds only its own bytes, the same as when every descriptor is open.
TEST_F(ClosedDescriptorsTest, FilesHoldOnlyTheirOwnBytes) {
    const std::vector<std::string> args = {"full",    "../tree", "--log",
                                           "log.txt", "-o",      "table.txt"};
    ASSERT_EQ(RunClosed(Run(""), args, {}).ExitCode, 0);
    const std::string table = FileBytes(Run("table.txt"));
    const std::string log = FileBytes(Run("log.txt"));
    ASSERT_NE(log.find("b.txt\r\n"), std::string::npos) << log;
    for (const std::set<int>& closed : {std::set<int>{0, 1, 2}, {1, 2}, {2}, {1}}) {
        SCOPED_TRACE(::testing::PrintToString(closed));
        std::filesystem::remove(Run("table.txt"));
        std::filesystem::remove(Run("log.txt"));
        const ChildEnded ended = RunClosed(Run(""), args, closed);
        EXPECT_EQ(ended.ExitCode, 0);
        EXPECT_EQ(ended.Err, "");
        EXPECT_EQ(AfterDateLine(FileBytes(Run("table.txt"))), AfterDateLine(table));
        EXPECT_EQ(FileBytes(Run("log.txt")), log);
    }
}

// A closed standard output cannot take the table or the log; nothing else is written either.
TEST_F(ClosedDescriptorsTest, ClosedStandardOutputIsRefused) {
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } cases[] = {
        {{"summary", "../tree"}, "brackenfell: standard output is closed\n"},
        // The log is not written before the table is refused.
        {{"full", "../tree", "--log", "log.txt"}, "brackenfell: standard output is closed\n"},
        {{"full", "../tree", "-o", "-", "--log", "log.txt"},
         "brackenfell: cannot write '/dev/stdout': standard output is closed\n"},
        {{"full", "../tree", "--log", "-", "-o", "table.txt"},
         "brackenfell: cannot write '/dev/stdout': standard output is closed\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Args));
        for (const std::set<int>& closed : {std::set<int>{1}, {0, 1}}) {
            const ChildEnded ended = RunClosed(Run(""), c.Args, closed);
            EXPECT_EQ(ended.ExitCode, 1);
            EXPECT_EQ(ended.Err, c.Err);
            EXPECT_TRUE(std::filesystem::is_empty(Run("")));
        }
        // With standard error closed too, the status alone tells it.
        EXPECT_EQ(RunClosed(Run(""), c.Args, {0, 1, 2}).ExitCode, 1);
        EXPECT_TRUE(std::filesystem::is_empty(Run("")));
    }
}

}  // namespace
