// A folder the program writes in as the program names it, from its host path: a drive path
// where a drive maps the folder, the host path where none does, every byte kept.
#include <gtest/gtest.h>

#include "platform/host/base/ProgramFolder.h"
#include "platform/host/reader/HostFileSystem.h"

namespace {

TEST(ProgramFolderTest, DrivePathOrHostPathAndBackToTheSameBytes) {
    // C: is "/", D: is /media/usb; /dev/shm and /run hold no drive.
    const MountTable mounts = MountTable::Parse(
        "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "2 1 8:2 / /media/usb rw - ext4 /dev/sdb1 rw\n"
        "3 1 0:5 / /dev/shm rw - tmpfs tmpfs rw\n",
        [](const std::string&) { return true; });
    const struct {
        const char* Host;
        const char* Folder;
        const char* HostFolder;  // HostPath of Folder
    } cases[] = {
        {"/usr/bin", "C:\\usr\\bin\\", "/usr/bin"},
        {"/", "C:\\", "/"},
        {"/media/usb/bin\xFF"
         "dir",
         "D:\\bin\xEF\x83\xBF"
         "dir\\",
         "/media/usb/bin\xFF"
         "dir"},
        {"/dev/shm/copy", "/dev/shm/copy/", "/dev/shm/copy/"},
        {"/dev/shm/a\xFF\\b:c",
         "/dev/shm/a\xEF\x83\xBF\xEF\x81\x9C"
         "b\xEF\x80\xBA"
         "c/",
         "/dev/shm/a\xFF\\b:c/"},
    };
    HostFileSystem fs(mounts);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Host);
        const std::string folder = ProgramFolderName(mounts, c.Host);
        EXPECT_EQ(folder, c.Folder);
        EXPECT_EQ(fs.HostPath(folder), c.HostFolder);
        // The log's name beside it: the folder's bytes and "/results.txt".
        const std::string hostFolder = c.HostFolder;
        EXPECT_EQ(fs.HostPath(folder + "results.txt"),
                  hostFolder + (hostFolder.ends_with('/') ? "" : "/") + "results.txt");
    }
}

}  // namespace
