// The progress line on an injected terminal and clock: how often it is rewritten, the share of
// the volume's inodes (never back, below 100 until the end), counts only where the share is
// unknown, and the folder shortened to the terminal's width.
#include <gtest/gtest.h>

#include <regex>

#include "cli/ProgressLine.h"

namespace {

class RecordingTerminal : public ProgressTerminal {
  public:
    int Columns() override { return Width; }
    void Write(std::string_view text) override {
        Text += text;
        ++Writes;
    }
    int Width = 80;
    std::string Text;
    int Writes = 0;
};

struct ManualClock {
    std::chrono::steady_clock::time_point Now{};
    ProgressLine::Clock Get() {
        return [this] { return Now; };
    }
};

// The lines written, each the text after a "\r" without the clearing of the line's rest.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while ((at = text.find('\r', at)) != std::string::npos) {
        const std::size_t end = text.find("\x1b[K", at);
        lines.push_back(text.substr(at + 1, end - at - 1));
        at = end;
    }
    return lines;
}

std::vector<int> Percentages(const std::string& text) {
    std::vector<int> shown;
    const std::regex percent(R"(^\[ *(\d+)%\])");
    for (const std::string& line : Lines(text)) {
        std::smatch match;
        if (std::regex_search(line, match, percent)) shown.push_back(std::stoi(match[1]));
    }
    return shown;
}

TEST(ProgressLine, RewrittenAtMostTenTimesASecond) {
    RecordingTerminal terminal;
    ManualClock clock;
    ProgressLine line(terminal, Separators{}, clock.Get());
    line.Begin(std::nullopt);
    // 100,000 entries in one second of the clock, 10 µs each.
    for (int i = 0; i < 100000; ++i) {
        clock.Now += std::chrono::microseconds(10);
        line.Update({i, i, i, "C:\\a"});
    }
    EXPECT_LE(terminal.Writes, 11);
    EXPECT_GE(terminal.Writes, 9);
}

TEST(ProgressLine, ShareRisesNeverBackAndReachesHundredOnlyAtTheEnd) {
    RecordingTerminal terminal;
    ManualClock clock;
    ProgressLine line(terminal, Separators{}, clock.Get());
    line.Begin(1000);
    // More entries than the volume's inodes (hard links), and figures that go down (a nested
    // count before the scan's own): the share still never goes back and stays below 100.
    const std::int64_t seen[] = {0, 10, 200, 150, 600, 999, 1000, 1400, 500};
    for (const std::int64_t n : seen) {
        clock.Now += std::chrono::seconds(1);
        for (int i = 0; i < 16; ++i) line.Update({n, 0, 0, "C:\\"});
    }
    line.Finish(false);
    const std::vector<int> shown = Percentages(terminal.Text);
    ASSERT_EQ(shown.size(), std::size(seen) + 1);
    EXPECT_EQ(shown.front(), 0);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown[shown.size() - 2], 99);
    EXPECT_EQ(shown.back(), 100);
    EXPECT_TRUE(terminal.Text.ends_with("\n"));
}

TEST(ProgressLine, CountsOnlyWhereTheShareIsUnknown) {
    for (const std::optional<std::uint64_t> inodes :
         {std::optional<std::uint64_t>(), std::optional<std::uint64_t>(0)}) {
        RecordingTerminal terminal;
        ProgressLine line(terminal, Separators{});
        line.Begin(inodes);
        line.Update({1234, 56789, 3 * 1048576000LL, "C:\\data"});
        line.Finish(false);
        EXPECT_EQ(Percentages(terminal.Text), std::vector<int>{});
        EXPECT_EQ(Lines(terminal.Text).back(), "1,234 folders, 56,789 files, 3.00 GB");
        EXPECT_FALSE(line.Percent());
    }
}

// The table comes next on the same terminal: the line goes, nothing of it stays before the
// table; a message during the scan clears it too, and the next update shows it again.
TEST(ProgressLine, ClearedForTheTableAndForAMessage) {
    RecordingTerminal terminal;
    ManualClock clock;
    ProgressLine line(terminal, Separators{}, clock.Get());
    line.Begin(std::nullopt);
    line.Update({1, 1, 0, "C:\\a"});
    line.Clear();
    EXPECT_TRUE(terminal.Text.ends_with("\r\x1b[K")) << terminal.Text;
    for (int i = 0; i < 16; ++i) line.Update({2, 2, 0, "C:\\b"});
    EXPECT_NE(terminal.Text.find("C:\\b"), std::string::npos) << terminal.Text;
    line.Finish(true);
    EXPECT_TRUE(terminal.Text.ends_with("\r\x1b[K")) << terminal.Text;
    EXPECT_EQ(terminal.Text.find('\n'), std::string::npos);

    RecordingTerminal unused;
    ProgressLine never(unused, Separators{});
    never.Begin(std::nullopt);
    never.Finish(true);
    EXPECT_EQ(unused.Text, "");
}

TEST(ProgressLine, FolderShortenedToTheTerminalWidth) {
    RecordingTerminal terminal;
    terminal.Width = 60;
    ProgressLine line(terminal, Separators{});
    line.Begin(100);
    const std::string deep = "C:\\" + std::string(200, 'a') + "\\\xC3\xA9t\xC3\xA9\\last";
    line.Update({1, 2, 0, deep});
    const std::string shown = Lines(terminal.Text).front();
    EXPECT_TRUE(shown.ends_with("\\\xC3\xA9t\xC3\xA9\\last")) << shown;
    EXPECT_NE(shown.find("\xE2\x80\xA6"), std::string::npos);
    // Characters, not bytes: the ellipsis and the two é count one each.
    const auto characters = std::count_if(shown.begin(), shown.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    EXPECT_EQ(characters, 59);
}

TEST(ProgressLine, TerminalControlsInNamesAreNotWritten) {
    RecordingTerminal terminal;
    ProgressLine line(terminal, Separators{});
    line.Begin(std::nullopt);
    line.Update({1, 1, 0,
                 "C:\\a\x7F\xC2\x9B"
                 "31mb"});
    EXPECT_NE(terminal.Text.find("C:\\a??31mb"), std::string::npos) << terminal.Text;
}

TEST(ShortenFromLeft, Cases) {
    const struct {
        std::string Text;
        int Columns;
        std::string Expected;
    } cases[] = {
        {"abcdef", 6, "abcdef"},
        {"abcdef", 5,
         "\xE2\x80\xA6"
         "cdef"},
        {"abcdef", 1, "\xE2\x80\xA6"},
        {"abcdef", 0, ""},
        {"a\xC3\xA9\xC3\xA9", 2, "\xE2\x80\xA6\xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortenFromLeft(c.Text, c.Columns), c.Expected);
}

}  // namespace
