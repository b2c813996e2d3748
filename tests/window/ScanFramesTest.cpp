// The pacing of a walk's frames: a walk asks at every entry whether a frame is due, and the
// clock is read only at every 16th entry and at the entry after a folder.
#include <gtest/gtest.h>

#include <QWidget>
#include <chrono>
#include <thread>
#include <vector>

#include "window/ScanFrames.h"

namespace {

// The entries asked about in a frame's time, then a frame's time passes: the number of the
// first entry after it that finds the frame due (0 when none of 20 does).
int FirstDueAfterAFrame(const std::vector<bool>& folders) {
    QWidget window;
    ScanFrames frames(window);
    frames.Begin();
    for (const bool folder : folders) EXPECT_FALSE(frames.DueAtEntry(folder));
    std::this_thread::sleep_for(std::chrono::milliseconds(45));
    for (int entry = 1; entry <= 20; ++entry) {
        if (frames.DueAtEntry(false)) return entry;
    }
    return 0;
}

TEST(ScanFrames, AWalkLooksAtTheClockEverySixteenEntriesAndAfterAFolder) {
    const bool file = false;
    const bool folder = true;
    struct Case {
        std::vector<bool> Before;
        int FirstDue;
    };
    const Case cases[] = {
        {{}, 1},                           // the scan's first entry looks
        {{file}, 16},                      // the 16th entry after one that looked
        {std::vector<bool>(16, file), 1},  // sixteen entries on, it looks again
        {{folder}, 1},                     // the entry after a folder looks
        {{file, folder}, 1},               // whatever the count
        {{folder, file}, 16},              // and counts afresh from there
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstDueAfterAFrame(c.Before), c.FirstDue) << c.Before.size();
    }
}

TEST(ScanFrames, NoFrameIsDueOutsideAScan) {
    QWidget window;
    ScanFrames frames(window);
    EXPECT_FALSE(frames.DueAtEntry(false));
    frames.Begin();
    frames.End();
    std::this_thread::sleep_for(std::chrono::milliseconds(45));
    EXPECT_FALSE(frames.DueAtEntry(true));
    EXPECT_FALSE(frames.DueAtEntry(false));
}

}  // namespace
