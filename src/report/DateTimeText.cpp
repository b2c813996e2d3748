#include "DateTimeText.h"

#include <string_view>

namespace {

// ASCII only: the C library's case functions follow the process's locale.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsWithAmPm(std::string_view text) {
    if (text.size() < 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (Upper(text[i]) != "AMPM"[i]) return false;
    }
    return true;
}

// Whether an AMPM part follows before the next hour letter, outside quoted text.
bool AmPmFollows(std::string_view rest) {
    char quote = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (Upper(c) == 'H') {
            return false;
        } else if (StartsWithAmPm(rest.substr(i))) {
            return true;
        }
    }
    return false;
}

// `value` with at least `width` digits.
std::string Padded(int value, std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

}  // namespace

DateTimePatterns PatternsFrom(const LocaleInfo& locale) {
    const auto orDefault = [](const std::string& item, const char* fallback) {
        return item.empty() ? std::string(fallback) : item;
    };
    const bool twelveHour = locale.TimeFormat.empty() || locale.TimeFormat == "0";
    const bool leadingZero = !(locale.TimeLeadingZero.empty() || locale.TimeLeadingZero == "0");
    DateTimePatterns patterns;
    patterns.Date = orDefault(locale.ShortDatePattern, "m/d/yy");
    patterns.Time = std::string(leadingZero ? "hh" : "h") + ":mm:ss" + (twelveHour ? " AMPM" : "");
    patterns.Am = orDefault(locale.AmText, "am");
    patterns.Pm = orDefault(locale.PmText, "pm");
    patterns.DateSeparator = orDefault(locale.DateSeparator, "/");
    patterns.TimeSeparator = orDefault(locale.TimeSeparator, ":");
    return patterns;
}

std::string FormatDateTime(const std::string& pattern, const SystemTime& time,
                           const DateTimePatterns& patterns) {
    std::string text;
    char lastLetter = 0;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        const char letter = Upper(c);
        if (c == '\'' || c == '"') {
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t end = close == std::string::npos ? pattern.size() : close;
            text.append(pattern, i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (letter == 'A' && StartsWithAmPm(std::string_view(pattern).substr(i))) {
            text += time.Hour < 12 ? patterns.Am : patterns.Pm;
            lastLetter = 'A';
            i += 4;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && Upper(pattern[i + run]) == letter) ++run;
        const std::size_t width = run == 1 ? 1 : 2;
        switch (letter) {
            case 'D':
                text += Padded(time.Day, width);
                break;
            case 'M':
                text += Padded(lastLetter == 'H' ? time.Minute : time.Month, width);
                break;
            case 'Y':
                text += run <= 2 ? Padded(time.Year % 100, 2) : Padded(time.Year, 4);
                break;
            case 'H': {
                int hour = time.Hour;
                if (AmPmFollows(std::string_view(pattern).substr(i + run))) {
                    hour = hour % 12 == 0 ? 12 : hour % 12;
                }
                text += Padded(hour, width);
                break;
            }
            case 'N':
                text += Padded(time.Minute, width);
                break;
            case 'S':
                text += Padded(time.Second, width);
                break;
            default:
                run = 1;
                if (c == '/')
                    text += patterns.DateSeparator;
                else if (c == ':')
                    text += patterns.TimeSeparator;
                else
                    text += c;
        }
        if (IsLetter(c)) lastLetter = letter;
        i += run;
    }
    return text;
}
