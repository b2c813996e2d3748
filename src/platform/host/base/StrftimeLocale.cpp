#include "StrftimeLocale.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// A piece of a strftime format: literal text (Letter 0) or a conversion with its flag.
struct Token {
    char Letter = 0;
    char Flag = 0;
    std::string Text;
};
using Tokens = std::vector<Token>;

void AddLiteral(Tokens& tokens, std::string_view text) {
    if (!tokens.empty() && tokens.back().Letter == 0) {
        tokens.back().Text += text;
    } else {
        tokens.push_back({0, 0, std::string(text)});
    }
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Nothing for a width, an E or O modifier (eras, other digits) or a format cut short.
std::optional<Tokens> Tokenize(std::string_view format) {
    Tokens tokens;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            const std::size_t next = std::min(format.find('%', i), format.size());
            AddLiteral(tokens, format.substr(i, next - i));
            i = next;
            continue;
        }
        if (format.substr(i, 2) == "%%") {
            AddLiteral(tokens, "%");
            i += 2;
            continue;
        }
        Token token;
        ++i;
        if (i < format.size() &&
            std::string_view("-_0^#").find(format[i]) != std::string_view::npos) {
            token.Flag = format[i++];
        }
        if (i == format.size() || !IsAsciiLetter(format[i]) || format[i] == 'E' ||
            format[i] == 'O') {
            return std::nullopt;
        }
        token.Letter = format[i++];
        tokens.push_back(token);
    }
    return tokens;
}

bool Unpadded(const Token& t) {
    return t.Flag == '-' || t.Flag == '_';
}

// A date pattern under construction: fields ("dd") and literal text kept apart.
struct DatePiece {
    bool IsField = false;
    std::string Text;
};

bool AddDateFields(const Token& t, std::vector<DatePiece>& pieces) {
    const auto field = [&](const char* text) { pieces.push_back({true, text}); };
    switch (t.Letter) {
        case 0:
            pieces.push_back({false, t.Text});
            break;
        case 'd':
            field(Unpadded(t) ? "d" : "dd");
            break;
        case 'e':
            field(t.Flag == '0' ? "dd" : "d");
            break;
        case 'm':
            field(Unpadded(t) ? "m" : "mm");
            break;
        case 'y':
            field("yy");
            break;
        case 'Y':
            field("yyyy");
            break;
        case 'D':
            for (const char* text : {"mm", "/", "dd", "/", "yy"})
                pieces.push_back({*text != '/', text});
            break;
        case 'F':
            for (const char* text : {"yyyy", "-", "mm", "-", "dd"})
                pieces.push_back({*text != '-', text});
            break;
        default:  // names of months and weekdays, centuries, week numbers...
            return false;
    }
    return true;
}

// Literal text as the pattern reader copies it: quoted when it holds a letter, a quote or a
// separator placeholder; a "/" that is the date separator itself stays as it is.
std::optional<std::string> PatternLiteral(const std::string& text, const std::string& separator) {
    const bool plain = std::all_of(text.begin(), text.end(), [&](char c) {
        if (c == '/') return separator == "/";
        return !IsAsciiLetter(c) && c != ':' && c != '\'' && c != '"';
    });
    if (plain) return text;
    if (text.find('\'') == std::string::npos) return "'" + text + "'";
    if (text.find('"') == std::string::npos) return "\"" + text + "\"";
    return std::nullopt;
}

void ReadDateFormat(const std::string& format, LocaleInfo& info) {
    const std::optional<Tokens> tokens = Tokenize(format);
    if (!tokens) return;
    std::vector<DatePiece> pieces;
    for (const Token& t : *tokens) {
        if (!AddDateFields(t, pieces)) return;
    }
    const auto first =
        std::find_if(pieces.begin(), pieces.end(), [](const DatePiece& p) { return p.IsField; });
    std::string separator;
    if (first != pieces.end() && first + 2 < pieces.end() && !first[1].IsField &&
        first[2].IsField) {
        separator = first[1].Text;
    }
    std::string pattern;
    for (const DatePiece& p : pieces) {
        if (p.IsField) {
            pattern += p.Text;
            continue;
        }
        const std::optional<std::string> literal = PatternLiteral(p.Text, separator);
        if (!literal) return;
        pattern += *literal;
    }
    info.ShortDatePattern = pattern;
    info.DateSeparator = separator;
}

// The time format with %r, %T and %R replaced by what they stand for.
std::optional<Tokens> ExpandedTime(const std::string& format, const std::string& ampmFormat,
                                   int depth = 0) {
    std::optional<Tokens> tokens = Tokenize(format);
    if (!tokens || depth > 1) return tokens;
    Tokens expanded;
    for (const Token& t : *tokens) {
        const char* inner = t.Letter == 'T'   ? "%H:%M:%S"
                            : t.Letter == 'R' ? "%H:%M"
                            : t.Letter == 'r'
                                ? (ampmFormat.empty() ? "%I:%M:%S %p" : ampmFormat.c_str())
                                : nullptr;
        if (inner == nullptr) {
            if (t.Letter == 0)
                AddLiteral(expanded, t.Text);
            else
                expanded.push_back(t);
            continue;
        }
        const std::optional<Tokens> part = ExpandedTime(inner, ampmFormat, depth + 1);
        if (!part) return std::nullopt;
        for (const Token& p : *part) {
            if (p.Letter == 0)
                AddLiteral(expanded, p.Text);
            else
                expanded.push_back(p);
        }
    }
    return expanded;
}

void ReadTimeFormat(const std::string& format, const std::string& ampmFormat, LocaleInfo& info) {
    const std::optional<Tokens> tokens = ExpandedTime(format, ampmFormat);
    if (!tokens) return;
    const auto hour = std::find_if(tokens->begin(), tokens->end(), [](const Token& t) {
        return t.Letter == 'H' || t.Letter == 'k' || t.Letter == 'I' || t.Letter == 'l';
    });
    if (hour == tokens->end()) return;
    const bool padded = hour->Letter == 'H' || hour->Letter == 'I';
    const bool leadingZero = padded ? !Unpadded(*hour) : hour->Flag == '0';
    // A flag is one digit; assign(count, digit) rather than a literal, whose copy GCC 12 at -O3
    // wrongly reports as overlapping (-Wrestrict).
    info.TimeFormat.assign(1, hour->Letter == 'H' || hour->Letter == 'k' ? '1' : '0');
    info.TimeLeadingZero.assign(1, leadingZero ? '1' : '0');

    // The separator is the text between hours, minutes and seconds, when it is one and the same.
    std::vector<std::string> between;
    for (auto t = hour + 1; t + 1 < tokens->end(); t += 2) {
        if (t->Letter != 0 || (t[1].Letter != 'M' && t[1].Letter != 'S')) break;
        between.push_back(t->Text);
    }
    if (!between.empty() && std::all_of(between.begin(), between.end(),
                                        [&](const std::string& s) { return s == between[0]; })) {
        info.TimeSeparator = between[0];
    }
}

bool IsUtf8Codeset(std::string codeset) {
    std::transform(codeset.begin(), codeset.end(), codeset.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return codeset == "UTF-8" || codeset == "UTF8";
}

}  // namespace

std::string ToUtf8(std::string_view text, const std::string& codeset) {
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || IsUtf8Codeset(codeset)) return std::string(text);
    std::string utf8(text.size() * 4 + 1, '\0');
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length =
        ucnv_convert("UTF-8", codeset.c_str(), utf8.data(), static_cast<int32_t>(utf8.size()),
                     text.data(), static_cast<int32_t>(text.size()), &error);
    if (U_FAILURE(error)) return {};
    utf8.resize(static_cast<std::size_t>(length));
    return utf8;
}

LocaleInfo LocaleInfoFrom(const CLocaleItems& items) {
    const auto utf8 = [&](const std::string& text) { return ToUtf8(text, items.Codeset); };
    LocaleInfo info;
    info.DecimalSeparator = utf8(items.DecimalPoint);
    info.ThousandSeparator = utf8(items.ThousandsSeparator);
    info.AmText = utf8(items.Am);
    info.PmText = utf8(items.Pm);
    ReadDateFormat(utf8(items.DateFormat), info);
    ReadTimeFormat(utf8(items.TimeFormat), utf8(items.TimeFormatAmPm), info);
    return info;
}
