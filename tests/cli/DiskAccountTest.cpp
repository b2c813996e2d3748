#include <gtest/gtest.h>

#include "cli/DiskAccount.h"

namespace {

// The parts add up to the used bytes; the bracket names only what applies, the file system's
// own records always.
TEST(DiskAccountTest, PartsAddUpAndTheBracketNamesWhatApplies) {
    DiskAccount root{"c: [/]", 24576, 20480, 4096, "", 0, 0};
    EXPECT_EQ(DiskAccountLine(root),
              "brackenfell: c: [/] used 24576 bytes = 20480 in files + 4096 in folders + 0 not "
              "counted (the file system's own records, files deleted but still open)\n");

    DiskAccount below{"d: [/srv]", 1000000, 600000, 8192, "/srv/it's", 1, 2};
    EXPECT_EQ(DiskAccountLine(below),
              "brackenfell: d: [/srv] used 1000000 bytes = 600000 in files + 8192 in folders + "
              "391808 not counted (files outside '/srv/it'\\''s'; 1 folder not readable; what 2 "
              "mount points hide; the file system's own records, files deleted but still open)\n");

    DiskAccount changed{"c: [/]", 100, 150, 0, "", 3, 1};
    EXPECT_EQ(DiskAccountLine(changed),
              "brackenfell: c: [/] used 100 bytes = 150 in files + 0 in folders + -50 not counted "
              "(3 folders not readable; what 1 mount point hides; the file system's own records, "
              "files deleted but still open)\n");
}

}  // namespace
