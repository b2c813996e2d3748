#include <gtest/gtest.h>

#include "platform/host/base/MountTable.h"

namespace {

// Lines as the kernel writes them; a few fields trimmed to what the parser reads.
constexpr std::string_view kMountInfo =
    "26 32 0:24 / /proc rw,relatime - proc proc rw\n"
    "27 32 0:25 / /sys rw,relatime - sysfs sysfs rw\n"
    "28 32 0:9 / /dev rw,relatime - devtmpfs devtmpfs rw\n"
    "31 28 0:28 / /dev/pts rw,relatime - devpts devpts rw\n"
    "32 2 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
    "40 32 0:33 / /run rw shared:5 - tmpfs tmpfs rw\n"
    "41 40 0:34 / /run/user/0 rw - tmpfs tmpfs rw\n"
    "50 32 8:17 / /srv/data rw shared:7 master:2 - xfs /dev/sdb1 rw\n"
    "51 32 8:18 / /media/my\\040disk rw - vfat /dev/sdc1 rw\n"
    "52 32 0:40 / /home rw - btrfs /dev/sda2 rw\n"
    "53 32 0:41 /hosts /etc/hosts rw - ext4 /dev/vda rw\n"
    "54 32 0:42 / /proc/sys/fs/binfmt_misc rw - binfmt_misc binfmt_misc rw\n"
    "55 32 0:43 / /mnt/auto rw - autofs systemd-1 rw\n"
    "56 32 0:44 / /mnt/remote rw - fuse.sshfs host:/ rw\n"
    "57 52 0:45 / /home rw - tmpfs tmpfs rw\n"
    "not a mountinfo line\n";

MountTable SampleTable() {
    return MountTable::Parse(kMountInfo,
                             [](const std::string& path) { return path != "/etc/hosts"; });
}

TEST(MountTableTest, LettersFollowTheMountPointOrder) {
    const MountTable table = SampleTable();
    std::vector<std::pair<char, std::string>> drives;
    for (const DriveInfo& drive : table.Drives()) drives.emplace_back(drive.Letter, drive.Root);
    const std::vector<std::pair<char, std::string>> expected = {{'c', "/"},
                                                                {'d', "/home"},
                                                                {'e', "/media/my disk"},
                                                                {'f', "/mnt/remote"},
                                                                {'g', "/srv/data"}};
    EXPECT_EQ(drives, expected);
}

TEST(MountTableTest, KeepsEveryMountPoint) {
    const MountTable table = SampleTable();
    for (const char* path :
         {"/", "/proc", "/dev/pts", "/mnt/auto", "/media/my disk", "/etc/hosts", "/run/user/0"}) {
        EXPECT_TRUE(table.IsMountPoint(path)) << path;
    }
    EXPECT_FALSE(table.IsMountPoint("/media/my\\040disk"));
    EXPECT_FALSE(table.IsMountPoint("/srv"));
    EXPECT_TRUE(table.HasMountBelow("/srv"));
    EXPECT_TRUE(table.HasMountBelow("/"));
    EXPECT_FALSE(table.HasMountBelow("/srv/data"));
    EXPECT_FALSE(table.HasMountBelow("/sr"));
}

TEST(MountTableTest, StopsAtZ) {
    std::string text = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n";
    for (int i = 0; i < 30; ++i) {
        text += "2 1 8:2 / /m" + std::string(1, static_cast<char>('a' + i / 10)) +
                std::to_string(i % 10) + " rw - ext4 /dev/sdb rw\n";
    }
    const MountTable table = MountTable::Parse(text, [](const std::string&) { return true; });
    ASSERT_EQ(table.Drives().size(), 24u);
    EXPECT_EQ(table.Drives().back().Letter, 'z');
    EXPECT_EQ(table.Drives().back().Root, "/mc2");
    EXPECT_TRUE(table.IsMountPoint("/mc9"));
}

TEST(MountTableTest, MapsHostPathsAndDrivePaths) {
    const MountTable table = SampleTable();
    const struct {
        std::string host;
        std::optional<DrivePath> drive;
    } cases[] = {
        {"/", DrivePath{'c', {}}},
        {"/srv", DrivePath{'c', {"srv"}}},
        {"/srv/data", DrivePath{'g', {}}},
        {"/srv/data/a b/c", DrivePath{'g', {"a b", "c"}}},
        {"/srv/database", DrivePath{'c', {"srv", "database"}}},
        {"/home/x", DrivePath{'d', {"x"}}},
        {"/proc/self", std::nullopt},
        {"/mnt/auto/x", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(table.DrivePathOf(c.host), c.drive) << c.host;

    EXPECT_EQ(table.DrivePathOf("/srv/a\x01*"),
              (DrivePath{'c', {"srv", "a\xEF\x80\x81\xEF\x80\xAA"}}));
    EXPECT_EQ(table.HostPathOf(DrivePath{'c', {"srv", "a\xEF\x80\x81\xEF\x80\xAA"}}),
              "/srv/a\x01*");
    EXPECT_EQ(table.HostPathOf(DrivePath{'c', {}}), "/");
    EXPECT_EQ(table.HostPathOf(DrivePath{'e', {"f"}}), "/media/my disk/f");
    EXPECT_EQ(table.HostPathOf(DrivePath{'q', {}}), "");
}

}  // namespace
