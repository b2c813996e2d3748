// A folder the scan cannot read, on a real tree of the host: tests run as root, who reads any
// folder, so the host's file system is made to refuse the listing of one folder. Both commands
// name it once by its host path, write the whole table and end with status 3.
#include <gtest/gtest.h>

#include "platform/DrivePath.h"
#include "platform/FindError.h"
#include "platform/ForwardingFileSystem.h"
#include "platform/NameMatch.h"
#include "platform/host/reader/HostFileSystem.h"
#include "support/CommandFixture.h"
#include "support/TempFolder.h"

namespace {

// The host's file system, but every listing of the folder `refused` fails; with `ordered` it
// hands on the host's ordered searches too, refused alike.
class RefusingFileSystem : public ForwardingFileSystem {
  public:
    RefusingFileSystem(FileSystem& files, std::string refused, bool ordered)
        : ForwardingFileSystem(files), refused_(std::move(refused)), ordered_(ordered) {}

    int FindFirst(const std::string& spec, std::int32_t attr, TSearchRec& rec,
                  SearchDetail detail) override {
        if (Refuses(spec)) return kErrorAccessDenied;
        return ForwardingFileSystem::FindFirst(spec, attr, rec, detail);
    }
    bool FindFirstCollated(const std::string& spec, std::int32_t attr, const NameCollator& collator,
                           TSearchRec& rec, SearchDetail detail, int& code) override {
        if (!ordered_) return false;
        if (!Refuses(spec))
            return Inner().FindFirstCollated(spec, attr, collator, rec, detail, code);
        code = kErrorAccessDenied;
        return true;
    }

  private:
    bool Refuses(const std::string& spec) {
        const SplitSpecification split = SplitSpec(spec);
        std::string folder(split.Folder);
        if (folder.ends_with('\\')) folder.pop_back();
        return HasWildcard(split.Pattern) && HostPath(folder) == refused_;
    }

    std::string refused_;
    bool ordered_;
};

class HostUnreadFolderTest : public ::testing::Test, public CommandFixture {
  protected:
    HostUnreadFolderTest() {
        for (const char* folder : {"t", "t/a", "t/a/locked", "t/a/locked/inner", "t/b"}) {
            temp_.AddFolder(folder);
        }
        temp_.AddWrittenFile("t/a/f", 3);
        temp_.AddWrittenFile("t/a/locked/g", 5);
        temp_.AddWrittenFile("t/a/locked/inner/h", 7);
        temp_.AddWrittenFile("t/b/i", 11);
    }

    TempFolder temp_;
    HostFileSystem host_;
};

TEST_F(HostUnreadFolderTest, NamedOnceTableWrittenStatusThree) {
    const std::string locked = temp_.Make("t/a/locked");
    const std::string tree = host_.DrivePathOf(temp_.Make("t"));
    ASSERT_FALSE(tree.empty());
    const std::string lockedRow = "\n" + locked + ",";
    const struct {
        std::vector<std::string> Args;
        std::vector<std::string> Rows;  // the csv rows below the tree's own, and the totals
    } cases[] = {
        {{"full", tree, "--format", "csv"},
         {",1,1,3\n", lockedRow, ",0,0,0\n", ",0,1,11\n", "TOTAL,,4,2,14\n"}},
        {{"summary", tree, "--format", "csv"},
         {",2,0,0\n", ",1,1,3\n", ",0,1,11\n", "TOTAL,,1,2,14\n"}},
        // The export text, whole, and no less its rows.
        {{"full", tree}, {"\r\nlocked,NO SUBS,,NO FILES\r\nb,NO SUBS,1,0.00\r\n"}},
        {{"summary", tree}, {"\r\na,1,1,0.00\r\nb,NO SUBS,1,0.00\r\n"}},
    };
    for (const bool ordered : {false, true}) {
        RefusingFileSystem files(host_, locked, ordered);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Args[0] + " " + c.Args.back() + (ordered ? " ordered" : ""));
            Standard.clear();
            const CommandRun run = RunOn(files, c.Args);
            EXPECT_EQ(run.Status, kExitIncomplete);
            EXPECT_EQ(run.Errors, "brackenfell: cannot read '" + locked + "': Access is denied\n");
            std::size_t at = 0;
            for (const std::string& row : c.Rows) {
                at = Standard.find(row, at);
                ASSERT_NE(at, std::string::npos) << row << " in\n" << Standard;
            }
        }
    }
    // Without the refusal the same commands end with 0 and say nothing.
    const CommandRun readable = RunOn(host_, {"full", tree, "--format", "csv"});
    EXPECT_EQ(readable.Status, kExitWritten);
    EXPECT_EQ(readable.Errors, "");
}

}  // namespace
