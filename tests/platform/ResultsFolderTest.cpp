// Where the log and the save dialog go: the program's folder while it is the user's own, else
// the user's state folder, made with mode 0700 by descriptor and refused where it is not the
// user's own. Ownership and write access of the program's folder are injected, since the tests
// run as root too; another user's folders and links are made with chown and lchown.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/host/base/ResultsFolder.h"
#include "platform/host/writer/HostFileWriter.h"
#include "support/TempFolder.h"

namespace {

TEST(ResultsFolderTest, OnlyAFolderOwnedAndWritableOutsideTheSystemIsTheUsers) {
    constexpr FolderAccess kOwn{true, true};
    const struct {
        const char* Folder;
        FolderAccess Access;
        bool Own;
    } cases[] = {
        {"/home/ann/build/src/app", kOwn, true},
        {"/home/ann/.local/bin", kOwn, true},
        {"/root/bin", kOwn, true},
        {"/tmp/copy", kOwn, true},
        {"/usrlocal/bin", kOwn, true},  // a name that only begins like a system folder
        {"/optional", kOwn, true},
        // Installed copies, also when root runs them and owns the folder.
        {"/usr/bin", kOwn, false},
        {"/usr/local/bin", kOwn, false},
        {"/usr", kOwn, false},
        {"/opt/brackenfell/bin", kOwn, false},
        {"/bin", kOwn, false},
        {"/sbin", kOwn, false},
        {"/", kOwn, false},
        // Another user's folder, or one this user may not write.
        {"/home/bob/bin", {false, true}, false},
        {"/home/ann/bin", {true, false}, false},
        {"/home/ann/bin", {false, false}, false},
        // A folder its group or all others may write in too.
        {"/home/ann/build", {true, true, true}, false},
        {"/tmp", {true, true, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Folder);
        EXPECT_EQ(IsUsersOwnFolder(c.Folder, c.Access), c.Own);
    }
}

TEST(ResultsFolderTest, StateFolderFromXdgStateHomeOrTheHomeFolder) {
    const struct {
        const char* XdgStateHome;
        const char* Home;
        const char* Folder;
    } cases[] = {
        {nullptr, "/home/ann", "/home/ann/.local/state/brackenfell"},
        {"", "/home/ann", "/home/ann/.local/state/brackenfell"},
        {"/var/state", "/home/ann", "/var/state/brackenfell"},
        {"/var/state//", "/home/ann", "/var/state/brackenfell"},
        {"relative/state", "/home/ann", "/home/ann/.local/state/brackenfell"},  // invalid
        {nullptr, "/home/ann/", "/home/ann/.local/state/brackenfell"},
        {nullptr, "/root", "/root/.local/state/brackenfell"},
        {nullptr, "/", "/.local/state/brackenfell"},
        {"/", "/home/ann", "/brackenfell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Folder);
        EXPECT_EQ(UserStateFolder(c.XdgStateHome, c.Home), c.Folder);
    }
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

TEST(ResultsFolderTest, PrivateFolderIsMadeWithEveryMissingFolderAboveIt) {
    const TempFolder temp;
    const std::string folder = temp.Make(".local/state/brackenfell");
    ASSERT_EQ(MakePrivateFolder(folder), "");
    for (const std::string& made : {temp.Make(".local"), temp.Make(".local/state"), folder}) {
        EXPECT_EQ(ModeOf(made), S_IFDIR | 0700) << made;
    }
    // Made once, it stays as it is.
    ASSERT_EQ(::chmod(folder.c_str(), 0750), 0);
    EXPECT_EQ(MakePrivateFolder(folder), "");
    EXPECT_EQ(ModeOf(folder), S_IFDIR | 0750);
}

// A $XDG_STATE_HOME past the 4,096 bytes a path may have in one call is made level by level.
TEST(ResultsFolderTest, PrivateFolderPastTheLongestPathIsMade) {
    const TempFolder temp;
    std::string folder = temp.Path();
    while (folder.size() <= 4096) folder += "/level-of-a-deep-state-folder";
    folder += "/brackenfell";
    EXPECT_EQ(MakePrivateFolder(folder), "");
    // Looked at in two halves, each short enough for one call.
    const std::size_t half = folder.find('/', folder.size() / 2);
    const int fd = ::open(folder.substr(0, half).c_str(), O_PATH | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    struct stat st {};
    EXPECT_EQ(::fstatat(fd, folder.substr(half + 1).c_str(), &st, AT_SYMLINK_NOFOLLOW), 0);
    EXPECT_EQ(st.st_mode, S_IFDIR | 0700);
    ::close(fd);
    EXPECT_EQ(MakePrivateFolder(folder), "");
}

TEST(ResultsFolderTest, LinksOfTheUserAboveThePrivateFolderAreFollowed) {
    const TempFolder temp;
    temp.AddFolder("elsewhere");
    temp.AddLink("linked-home", temp.Make("elsewhere"));
    temp.AddLink("relative-home", "elsewhere");
    EXPECT_EQ(MakePrivateFolder(temp.Make("linked-home/state/brackenfell")), "");
    EXPECT_EQ(ModeOf(temp.Make("elsewhere/state/brackenfell")), S_IFDIR | 0700);
    EXPECT_EQ(MakePrivateFolder(temp.Make("relative-home/other/brackenfell")), "");
    EXPECT_EQ(ModeOf(temp.Make("elsewhere/other/brackenfell")), S_IFDIR | 0700);
}

// Whatever stands in the way is refused with its reason, and no folder is made where a link
// leads or below a folder that is not the user's own.
TEST(ResultsFolderTest, PrivateFolderRefusedWhereItIsNotTheUsersOwn) {
    constexpr uid_t kOther = 65534;
    const struct {
        const char* Name;
        const char* Folder;  // below the temporary folder
        std::function<void(const TempFolder&)> Plant;
        const char* Reason;
    } cases[] = {
        {"a link in its place", "state/brackenfell",
         [](const TempFolder& t) { t.AddLink("state/brackenfell", t.Make("target")); },
         "The folder is a link"},
        {"a link of another user's in its place", "shared/brackenfell",
         [](const TempFolder& t) {
             t.AddLink("shared/brackenfell", t.Make("target"));
             ASSERT_EQ(::lchown(t.Make("shared/brackenfell").c_str(), kOther, kOther), 0);
         },
         "The folder is a link"},
        {"another user's link in a shared folder above it", "shared/state/brackenfell",
         [](const TempFolder& t) {
             t.AddLink("shared/state", t.Make("target"));
             ASSERT_EQ(::lchown(t.Make("shared/state").c_str(), kOther, kOther), 0);
         },
         "The link is owned by another user in a shared folder"},
        {"another user's folder", "shared/brackenfell",
         [](const TempFolder& t) {
             t.AddFolder("shared/brackenfell");
             ASSERT_EQ(::chown(t.Make("shared/brackenfell").c_str(), kOther, kOther), 0);
         },
         "The folder belongs to another user"},
        {"a folder its group may write in", "state/brackenfell",
         [](const TempFolder& t) {
             t.AddFolder("state/brackenfell");
             ASSERT_EQ(::chmod(t.Make("state/brackenfell").c_str(), 0770), 0);
         },
         "Other users may write in the folder"},
        {"a folder all may write in", "state/brackenfell",
         [](const TempFolder& t) {
             t.AddFolder("state/brackenfell");
             ASSERT_EQ(::chmod(t.Make("state/brackenfell").c_str(), 01777), 0);
         },
         "Other users may write in the folder"},
        {"a file in its place", "state/brackenfell",
         [](const TempFolder& t) { std::ofstream(t.Make("state/brackenfell")) << "x"; },
         "Not a directory"},
        {"a file above it", "state/file/brackenfell",
         [](const TempFolder& t) { std::ofstream(t.Make("state/file")) << "x"; },
         "Not a directory"},
        // As mkdir -p: a link's own target is never made, only what lies below it.
        {"a link above it that leads nowhere", "state/dangling/brackenfell",
         [](const TempFolder& t) { t.AddLink("state/dangling", t.Make("target/none")); },
         "The link leads to no file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TempFolder temp;
        temp.AddFolder("target");
        temp.AddFolder("state");
        temp.AddFolder("shared");
        ASSERT_EQ(::chmod(temp.Make("shared").c_str(), 01777), 0);
        c.Plant(temp);
        EXPECT_EQ(MakePrivateFolder(temp.Make(c.Folder)), c.Reason);
        EXPECT_TRUE(std::filesystem::is_empty(temp.Make("target")));
    }
}

// The whole choice on the host, with $XDG_STATE_HOME in a temporary folder.
TEST(ResultsFolderTest, InstalledCopyUsesTheMadeStateFolderAndAnOwnCopyItsFolder) {
    const TempFolder temp;
    const std::string state = temp.Make("state");
    ASSERT_EQ(::setenv("XDG_STATE_HOME", state.c_str(), 1), 0);
    EXPECT_EQ(HostResultsFolder("/usr/bin"), state + "/brackenfell");
    EXPECT_EQ(ModeOf(state + "/brackenfell"), S_IFDIR | 0700);
    // A temporary folder made by this user is the user's own.
    EXPECT_EQ(HostResultsFolder(temp.Path()), temp.Path());
    ::unsetenv("XDG_STATE_HOME");
}

// A refused state folder is still the log's folder, as the label shows it; the log's writing
// then fails with the reason, and nothing is written there.
TEST(ResultsFolderTest, LogInARefusedStateFolderFailsWithTheReason) {
    const TempFolder temp;
    const std::string folder = temp.Make("state/brackenfell");
    temp.AddFolder("state");
    temp.AddFolder("state/brackenfell");
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::setenv("XDG_STATE_HOME", temp.Make("state").c_str(), 1), 0);
    EXPECT_EQ(HostResultsFolder("/usr/bin"), folder);
    ::unsetenv("XDG_STATE_HOME");
    HostFileWriter writer;
    try {
        writer.WriteWhole(folder + "/results.txt", FileTarget::OwnName, "log");
        ADD_FAILURE() << "written";
    } catch (const WriteError& error) {
        EXPECT_STREQ(error.what(), ("Cannot write the file " + folder +
                                    "/results.txt: The folder belongs to another user")
                                       .c_str());
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
