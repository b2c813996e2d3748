#include <gtest/gtest.h>

#include <clocale>

#include "platform/host/base/HostRegionalSettings.h"
#include "platform/host/base/StrftimeLocale.h"

namespace {

LocaleInfo FromDate(const char* format) {
    CLocaleItems items;
    items.DateFormat = format;
    items.Codeset = "UTF-8";
    return LocaleInfoFrom(items);
}

LocaleInfo FromTime(const char* format, const char* ampm = "") {
    CLocaleItems items;
    items.TimeFormat = format;
    items.TimeFormatAmPm = ampm;
    items.Codeset = "UTF-8";
    return LocaleInfoFrom(items);
}

TEST(StrftimeLocale, DateFormats) {
    const struct {
        const char* Format;
        const char* Pattern;
        const char* Separator;
    } cases[] = {
        {"%m/%d/%y", "mm/dd/yy", "/"},
        {"%d.%m.%Y", "dd.mm.yyyy", "."},
        {"%Y-%m-%d", "yyyy-mm-dd", "-"},
        {"%d/%m/%Y", "dd/mm/yyyy", "/"},
        {"%D", "mm/dd/yy", "/"},
        {"%F", "yyyy-mm-dd", "-"},
        {"%e.%-m.%Y", "d.m.yyyy", "."},
        {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5",
         "yyyy\xE5\xB9\xB4mm\xE6\x9C\x88"
         "dd\xE6\x97\xA5",
         "\xE5\xB9\xB4"},
        {"%d de %m", "dd' de 'mm", " de "},  // letters are quoted
        {"%d:%m/%y", "dd':'mm'/'yy", ":"},   // so are placeholders that are not the separator
        {"%d%m%Y", "ddmmyyyy", ""},
        // month and weekday names, eras, other digits, widths: the export's default instead
        {"%e %B %Y", "", ""},
        {"%a %d/%m", "", ""},
        {"%EY", "", ""},
        {"%Oy/%Om/%Od", "", ""},
        {"%10d", "", ""},
        {"%d/%m/%", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const LocaleInfo info = FromDate(c.Format);
        EXPECT_EQ(info.ShortDatePattern, c.Pattern) << c.Format;
        EXPECT_EQ(info.DateSeparator, c.Separator) << c.Format;
    }
}

TEST(StrftimeLocale, TimeFormats) {
    const struct {
        const char* Format;
        const char* AmPm;
        const char* Clock;
        const char* LeadingZero;
        const char* Separator;
    } cases[] = {
        {"%H:%M:%S", "", "1", "1", ":"},
        {"%T", "", "1", "1", ":"},
        {"%R", "", "1", "1", ":"},
        {"%r", "%I:%M:%S %p", "0", "1", ":"},
        {"%r", "%l.%M.%S %p", "0", "0", "."},
        {"%r", "", "0", "1", ":"},
        {"%k.%M", "", "1", "0", "."},
        {"%-H:%M", "", "1", "0", ":"},
        {"%p %I:%M:%S", "", "0", "1", ":"},
        {"%H\xEC\x8B\x9C %M\xEB\xB6\x84 %S\xEC\xB4\x88", "", "1", "1", ""},  // no common separator
        {"%OH:%OM", "", "", "", ""},
        {"%M:%S", "", "", "", ""},  // no hour
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        const LocaleInfo info = FromTime(c.Format, c.AmPm);
        EXPECT_EQ(info.TimeFormat, c.Clock) << c.Format;
        EXPECT_EQ(info.TimeLeadingZero, c.LeadingZero) << c.Format;
        EXPECT_EQ(info.TimeSeparator, c.Separator) << c.Format;
    }
}

TEST(StrftimeLocale, ItemsComeInUtf8) {
    CLocaleItems items;
    items.DecimalPoint = ",";
    items.ThousandsSeparator = "\xA0";  // no-break space in Latin-1
    items.Am = "a.m.";
    items.Pm = "p.m.";
    items.Codeset = "ISO-8859-1";
    const LocaleInfo info = LocaleInfoFrom(items);
    EXPECT_EQ(info.DecimalSeparator, ",");
    EXPECT_EQ(info.ThousandSeparator, "\xC2\xA0");
    EXPECT_EQ(info.AmText, "a.m.");
    EXPECT_EQ(info.PmText, "p.m.");
    EXPECT_EQ(ToUtf8("\xE2\x80\xAF", "UTF-8"), "\xE2\x80\xAF");
    EXPECT_EQ(ToUtf8("\xA0", "no-such-codeset"), "");
}

// Switches the process's locale for one test and puts the old one back.
class HostLocale : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = std::setlocale(LC_ALL, nullptr); }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }
    bool Use(const char* name) { return std::setlocale(LC_ALL, name) != nullptr; }

  private:
    std::string saved_;
};

TEST_F(HostLocale, CLocale) {
    for (const char* name : {"C", "C.UTF-8"}) {
        if (!Use(name)) continue;
        const LocaleInfo info = HostRegionalSettings().Read();
        EXPECT_EQ(info.DecimalSeparator, ".") << name;
        EXPECT_EQ(info.ThousandSeparator, "") << name;  // the number texts use ","
        EXPECT_EQ(info.ShortDatePattern, "mm/dd/yy") << name;
        EXPECT_EQ(info.DateSeparator, "/") << name;
        EXPECT_EQ(info.TimeFormat, "1") << name;
        EXPECT_EQ(info.TimeLeadingZero, "1") << name;
        EXPECT_EQ(info.TimeSeparator, ":") << name;
        EXPECT_EQ(info.AmText, "AM") << name;
        EXPECT_EQ(info.PmText, "PM") << name;
    }
}

}  // namespace
