#include <gtest/gtest.h>

#include "report/ExportText.h"
#include "support/EnglishLocale.h"

namespace {

const std::string kSeparator = " \n\r \r\n";

SystemTime At(int year, int month, int day, int hour, int minute, int second) {
    return {year, month, day, hour, minute, second, 0};
}

DateTimePatterns English() {
    return PatternsFrom(EnglishLocale());
}

ExportGrid Grid(std::vector<std::array<std::string, 4>> data, std::string mask = "*.*") {
    ExportGrid grid;
    grid.Rows.push_back({"Drive C:\\", "Sub-Folders", "Files", "File-Size (MB)"});
    grid.Rows.insert(grid.Rows.end(), data.begin(), data.end());
    grid.Mask = std::move(mask);
    grid.Folders = "4";
    grid.Files = "4";
    grid.Bytes = "3.50 MB";
    return grid;
}

const SystemTime kExample = At(1998, 12, 16, 14, 5, 9);

TEST(ExportText, WorkedExampleByteForByte) {
    const ExportGrid grid = Grid({{"Data", "3", "1", "2.00"},
                                  {"X", "1", "1", "0.50"},
                                  {"Z", "NO SUBS", "1", "0.00"},
                                  {"Y", "NO SUBS", "1", "1.00"}});
    EXPECT_EQ(ExportFileText(grid, kExample, English()),
              "12/16/98,2:05:09 PM\r\n" + kSeparator +
                  "Drive C:\\,Sub-Folders,Files,File-Size (MB)\r\n"
                  "Data,3,1,2.00\r\n"
                  "X,1,1,0.50\r\n"
                  "Z,NO SUBS,1,0.00\r\n"
                  "Y,NO SUBS,1,1.00\r\n" +
                  kSeparator + "TOTAL:,4,4,3.50 MB\r\n");
}

TEST(ExportText, MaskLineUnlessExactlyStarDotStar) {
    const std::pair<const char*, const char*> cases[] = {
        {"*.*", ""},
        {"*.TXT", "Only *.TXT Files!\r\n"},
        {"*.* ", "Only *.*  Files!\r\n"},
        {"", "Only  Files!\r\n"},
    };
    for (const auto& [mask, maskLines] : cases) {
        const std::string text = ExportFileText(Grid({}, mask), kExample, English());
        const std::string extra = *maskLines ? maskLines + kSeparator : "";
        EXPECT_EQ(text, "12/16/98,2:05:09 PM\r\n" + kSeparator + extra +
                            "Drive C:\\,Sub-Folders,Files,File-Size (MB)\r\n" + kSeparator +
                            "TOTAL:,4,4,3.50 MB\r\n")
            << '"' << mask << '"';
    }
}

TEST(ExportText, FieldsAreNeverQuoted) {
    // Row 1 after a reset without a scan, a decimal comma, a grouped total, and a name that
    // holds a decoded line feed (U+F00A), a "\" and U+F0FF standing for a raw byte.
    const std::string name =
        "a\xEF\x80\x8A"
        "b\\c\xEF\x83\xBF";
    ExportGrid grid = Grid({{"", "", "", ""}, {name, "1", "2", "2,50"}});
    grid.Folders = "1,234";
    const std::string text = ExportFileText(grid, kExample, English());
    EXPECT_NE(text.find("\r\n,,,\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n" + name + ",1,2,2,50\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with(kSeparator + "TOTAL:,1,234,4,3.50 MB\r\n"));
}

TEST(ExportText, PatternsFromLocaleAndDefaults) {
    const DateTimePatterns defaults = PatternsFrom(LocaleInfo{});
    EXPECT_EQ(defaults.Date, "m/d/yy");
    EXPECT_EQ(defaults.Time, "h:mm:ss AMPM");
    EXPECT_EQ(defaults.Am, "am");
    EXPECT_EQ(defaults.Pm, "pm");
    EXPECT_EQ(defaults.DateSeparator, "/");
    EXPECT_EQ(defaults.TimeSeparator, ":");
    EXPECT_EQ(ExportFileText(Grid({}), kExample, defaults).substr(0, 19), "12/16/98,2:05:09 pm");

    LocaleInfo german;
    german.ShortDatePattern = "dd.mm.yyyy";
    german.TimeFormat = "1";
    german.TimeLeadingZero = "1";
    german.DateSeparator = ".";
    german.TimeSeparator = ":";
    const DateTimePatterns patterns = PatternsFrom(german);
    EXPECT_EQ(patterns.Time, "hh:mm:ss");
    EXPECT_TRUE(ExportFileText(Grid({}), At(2005, 3, 7, 9, 5, 9), patterns)
                    .starts_with("07.03.2005,09:05:09\r\n"));
}

TEST(ExportText, PatternLetters) {
    DateTimePatterns p = English();
    p.DateSeparator = "-";
    p.TimeSeparator = ".";
    const SystemTime morning = At(2005, 3, 7, 9, 5, 9);
    const SystemTime midnight = At(2005, 3, 7, 0, 30, 0);
    const SystemTime noon = At(2005, 3, 7, 12, 0, 1);
    const struct {
        const char* Pattern;
        SystemTime Time;
        const char* Text;
    } cases[] = {
        {"d/m/yy", morning, "7-3-05"},
        {"DD/MM/YYYY", morning, "07-03-2005"},
        {"yyyy.mm.dd hh:mm", morning, "2005.03.07 09.05"},  // mm after an hour: minutes
        {"h:nn:ss", morning, "9.05.09"},
        {"h:mm AMPM", midnight, "12.30 AM"},
        {"hh:mm ampm", noon, "12.00 PM"},
        {"h:mm", At(2005, 3, 7, 15, 4, 0), "15.04"},  // no AMPM: a 24-hour clock
        {"d 'de' m \"/h\"", morning, "7 de 3 /h"},    // quoted text copied
        {"yyyy\xE5\xB9\xB4m\xE6\x9C\x88", morning,
         "2005\xE5\xB9\xB4"
         "3\xE6\x9C\x88"},
        {"y ddd", morning, "05 07"},
        {"d.m.yy!", At(1999, 12, 31, 0, 0, 0), "31.12.99!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.Pattern, c.Time, p), c.Text) << c.Pattern;
}

TEST(ExportText, LogFileText) {
    EXPECT_EQ(LogFileText({}), "");
    EXPECT_EQ(LogFileText({"----C:\\Data\\----", "C:\\Data\\a.txt", ""}),
              "----C:\\Data\\----\r\nC:\\Data\\a.txt\r\n\r\n");
}

}  // namespace
