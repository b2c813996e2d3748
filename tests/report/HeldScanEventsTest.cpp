#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "report/HeldScanEvents.h"

namespace {

using Kind = HeldScanEvents::Kind;

// One event as held and as handed back: what, its flag, its path, and a file's record.
struct Seen {
    Kind What;
    bool Flag;
    std::string Path;
    std::string Name;
    std::int64_t Size;
    std::int32_t Time;
    std::int32_t Attr;
    FileUsage Usage;
    bool operator==(const Seen&) const = default;
};

void Hold(HeldScanEvents& events, const Seen& e) {
    switch (e.What) {
        case Kind::Entered:
            events.Entered(e.Path, e.Usage.Allocated, e.Flag);
            break;
        case Kind::File: {
            TSearchRec rec;
            rec.Name = e.Name;
            rec.Size = e.Size;
            rec.Time = e.Time;
            rec.Attr = e.Attr;
            rec.Usage = e.Usage;
            events.File(e.Path, e.Flag, rec);
            break;
        }
        case Kind::Left:
            events.Left(e.Flag);
            break;
    }
}

Seen Back(const HeldScanEvents::Event& event) {
    Seen seen{event.What, event.Flag, *event.Path, {}, 0, 0, 0, {}};
    if (event.What == Kind::File) {
        seen.Name = event.Rec->Name;
        seen.Size = event.Rec->Size;
        seen.Time = event.Rec->Time;
        seen.Attr = event.Rec->Attr;
        seen.Usage = event.Rec->Usage;
    } else if (event.What == Kind::Entered) {
        seen.Usage.Allocated = event.Rec->Usage.Allocated;
    }
    return seen;
}

// A scan's events come back in order and whole: paths that share much, little or nothing with
// the one before, a path past the kernel's 4,096 bytes, a record named otherwise than its
// path (found ignoring case), one not found, sizes past 32 bits, a stopped folder.
TEST(HeldScanEventsTest, EventsComeBackAsTheyCame) {
    const std::string deep = "C:\\D\\" + std::string(5000, 'd') + "\\";
    const std::vector<Seen> events = {
        {Kind::Entered, false, "C:\\Data\\", "", 0, 0, 0, {}},
        {Kind::File, true, "C:\\Data\\a.txt", "a.txt", 5'000'000'000, 77, 0x20, {4096, 9, 1, 2}},
        {Kind::File, true, "C:\\Data\\B.TXT", "b.txt", 1, 0, 0x21, {}},
        {Kind::File, false, "C:\\Data\\gone", "gone", 0, 0, 0, {}},
        {Kind::Entered, true, "C:\\Data\\X\\", "", 0, 0, 0, {8192, 0, 0, 1}},
        {Kind::Left, false, "C:\\Data\\X\\", "", 0, 0, 0, {}},
        {Kind::Entered, false, "C:\\Data\\Y\\", "", 0, 0, 0, {}},
        {Kind::File, true, "C:\\Data\\Y\\d.txt", "d.txt", 3, 4, 5, {}},
        {Kind::Left, true, "C:\\Data\\Y\\d.txt", "", 0, 0, 0, {}},
        {Kind::Entered, false, deep, "", 0, 0, 0, {}},
        {Kind::File, true, deep + "f", "f", 10, 0, 0, {}},
        {Kind::Left, true, deep + "f", "", 0, 0, 0, {}},
        {Kind::Entered, false, "E:\\", "", 0, 0, 0, {}},
        {Kind::Left, true, "E:\\", "", 0, 0, 0, {}},
        {Kind::Left, true, "E:\\", "", 0, 0, 0, {}},
    };
    HeldScanEvents held(1 << 20);
    for (int round = 0; round < 2; ++round) {
        std::size_t open = 0;
        for (const Seen& e : events) {
            Hold(held, e);
            open += e.What == Kind::Entered ? 1 : e.What == Kind::Left ? -1 : 0;
            EXPECT_EQ(held.Open(), open);
        }
        EXPECT_FALSE(held.Full());
        std::vector<Seen> back;
        held.HandOn([&](const HeldScanEvents::Event& event) { back.push_back(Back(event)); });
        EXPECT_EQ(back, events) << round;
        // Handed on, they are gone: the next scan's come alone.
        held.HandOn([](const HeldScanEvents::Event&) { FAIL(); });
    }
}

// The room fills, by the events or their text; a handler that throws leaves nothing held.
TEST(HeldScanEventsTest, FullRoomAndAThrowingHandler) {
    constexpr std::size_t kRoom = std::size_t{1} << 20;
    HeldScanEvents held(kRoom);
    EXPECT_FALSE(held.Full());
    held.Entered("C:\\Data\\", 0, false);
    int files = 0;
    while (!held.Full()) {
        held.File("C:\\Data\\f" + std::to_string(files++), true, TSearchRec{});
    }
    // Each file takes its record and about its name.
    EXPECT_GT(files, 1000);
    EXPECT_LT(std::size_t(files) * 48, kRoom);
    int handed = 0;
    EXPECT_THROW(held.HandOn([&](const HeldScanEvents::Event&) {
        if (++handed == 2) throw std::runtime_error("refused");
    }),
                 std::runtime_error);
    EXPECT_EQ(handed, 2);
    EXPECT_EQ(held.Open(), 0u);
    EXPECT_FALSE(held.Full());
    held.HandOn([](const HeldScanEvents::Event&) { FAIL(); });
}

}  // namespace
