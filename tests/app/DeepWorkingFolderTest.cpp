// The report commands of the program's binary in a working folder whose path passes the 4,096
// bytes the kernel takes in one path, and with a FOLDER argument as long (a host path or a
// drive path): both reach it.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/DrivePath.h"
#include "platform/host/base/MountTable.h"
#include "platform/host/base/UniqueFd.h"
#include "support/ChildProgram.h"
#include "support/HostTree.h"
#include "support/TempFolder.h"

namespace {

constexpr int kDepth = 2100;
constexpr int kWorkingDepth = kDepth - 5;  // five folders below it, each with its file

// The full-tree report's rows of the working folder's tree, and its totals.
const std::string kFullRows =
    "d,5,1,0.00\r\nd,4,1,0.00\r\nd,3,1,0.00\r\nd,2,1,0.00\r\nd,1,1,0.00\r\nd,NO SUBS,1,0.00\r\n"
    " \n\r \r\nTOTAL:,6,6,0.00 MB\r\n";
// The summary's: its own file and one sub-folder, whose tree holds four more and five files.
const std::string kSummaryRows =
    ",1,1,0.00\r\nd,4,5,0.00\r\n,,,\r\n \n\r \r\nTOTAL:,4,6,0.00 MB\r\n";

class DeepWorkingFolderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        temp_ = new TempFolder;
        const std::string made =
            Output("python3 '" + MakeChainTool() + "' '" + temp_->Make("chain") + "' --depth " +
                   std::to_string(kDepth));
        ASSERT_TRUE(made.starts_with("folders=")) << made;
    }
    static void TearDownTestSuite() { delete temp_; }

    // The chain's folder at `depth`, open, and its host path.
    static UniqueFd OpenAt(int depth, std::string& path) {
        path = temp_->Make("chain");
        UniqueFd folder(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        for (int level = 0; level < depth; ++level) {
            folder = UniqueFd(openat(folder.Get(), "d", O_PATH | O_DIRECTORY | O_CLOEXEC));
            path += "/d";
        }
        return folder;
    }

    static TempFolder* temp_;
};

TempFolder* DeepWorkingFolderTest::temp_ = nullptr;

TEST_F(DeepWorkingFolderTest, BothCommandsReachTheFolder) {
    std::string path;
    const UniqueFd working = OpenAt(kWorkingDepth, path);
    ASSERT_TRUE(working.Valid());
    ASSERT_GT(path.size(), 4096u);
    const std::string above = path.substr(0, path.rfind('/'));
    const std::optional<DrivePath> drivePath = MountTable::ReadHost().DrivePathOf(path);
    ASSERT_TRUE(drivePath);
    const std::string onDrive = FormatDrivePath(*drivePath);
    const struct {
        std::vector<std::string> Args;
        int Folder;
        const std::string& Rows;
    } cases[] = {
        {{"full"}, working.Get(), kFullRows},
        {{"full", "."}, working.Get(), kFullRows},
        {{"summary"}, working.Get(), kSummaryRows},
        {{"summary", "."}, working.Get(), kSummaryRows},
        {{"full", path}, -1, kFullRows},
        {{"summary", path}, -1, kSummaryRows},
        {{"full", onDrive}, -1, kFullRows},
        {{"summary", onDrive}, -1, kSummaryRows},
        {{"full", above + "/./d"}, -1, kFullRows},
        {{"full", "../d"}, working.Get(), kFullRows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[0] + " " + (c.Args.size() > 1 ? c.Args[1].substr(0, 40) : "") +
                     (c.Folder >= 0 ? " in the deep folder" : ""));
        std::vector<std::string> argv{BRACKENFELL_BINARY};
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        const ChildEnded ended = RunChild(argv, {c.Folder, {}});
        EXPECT_EQ(ended.ExitCode, 0);
        EXPECT_EQ(ended.Err, "");
        EXPECT_TRUE(ended.Out.ends_with(c.Rows)) << ended.Out.substr(ended.Out.size() - 200);
    }
}

// A long path that leads nowhere is told apart from one too long to take.
TEST_F(DeepWorkingFolderTest, LongPathsThatLeadNowhere) {
    std::string path;
    ASSERT_TRUE(OpenAt(kDepth, path).Valid());
    const struct {
        std::string Folder;
        std::string Reason;
    } cases[] = {
        {path + "/f", "Not a directory"},
        {path + "/missing", "No such file or directory"},
    };
    for (const auto& c : cases) {
        const ChildEnded ended = RunChild({BRACKENFELL_BINARY, "summary", c.Folder});
        EXPECT_EQ(ended.ExitCode, 1);
        EXPECT_TRUE(ended.Err.ends_with("': " + c.Reason + "\n")) << ended.Err.substr(0, 80);
    }
}

}  // namespace
