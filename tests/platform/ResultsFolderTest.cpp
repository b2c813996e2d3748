// Where the log and the save dialog go: the program's folder while it is the user's own, else
// the user's state folder, made with mode 0700. Ownership and write access are injected, since
// the tests run as root too.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "platform/host/base/ResultsFolder.h"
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
    ASSERT_TRUE(MakePrivateFolder(folder));
    for (const std::string& made : {temp.Make(".local"), temp.Make(".local/state"), folder}) {
        EXPECT_EQ(ModeOf(made), S_IFDIR | 0700) << made;
    }
    // Made once, it stays as it is.
    ASSERT_EQ(::chmod(folder.c_str(), 0750), 0);
    EXPECT_TRUE(MakePrivateFolder(folder));
    EXPECT_EQ(ModeOf(folder), S_IFDIR | 0750);
}

TEST(ResultsFolderTest, PrivateFolderIsNoLinkAndNoFileButLinksAboveItAreFollowed) {
    const TempFolder temp;
    temp.AddFolder("elsewhere");
    temp.AddLink("linked-home", temp.Make("elsewhere"));
    EXPECT_TRUE(MakePrivateFolder(temp.Make("linked-home/state/brackenfell")));
    EXPECT_EQ(ModeOf(temp.Make("elsewhere/state/brackenfell")), S_IFDIR | 0700);

    temp.AddLink("planted", temp.Make("elsewhere"));
    EXPECT_FALSE(MakePrivateFolder(temp.Make("planted")));
    std::ofstream(temp.Make("file")) << "x";
    EXPECT_FALSE(MakePrivateFolder(temp.Make("file")));
    EXPECT_FALSE(MakePrivateFolder(temp.Make("file/brackenfell")));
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

}  // namespace
