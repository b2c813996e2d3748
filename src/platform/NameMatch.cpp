#include "NameMatch.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace {

// Bytes that are not valid UTF-8 become values past the Unicode range, so that they match
// only themselves and are never folded.
constexpr UChar32 kInvalidByteBase = 0x110000;

// Reads the code point at `pos` and moves past it; ASCII takes one comparison.
UChar32 NextCodePoint(std::string_view text, size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    const size_t start = pos;
    const auto length = static_cast<int32_t>(text.size());
    auto offset = static_cast<int32_t>(pos);
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), offset, length, c);
    if (c < 0) {
        pos = start + 1;
        return kInvalidByteBase + lead;
    }
    pos = static_cast<size_t>(offset);
    return c;
}

UChar32 Fold(UChar32 c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    if (c >= kInvalidByteBase) return c;
    return u_foldCase(c, U_FOLD_CASE_DEFAULT);
}

// Classic "*" / "?" matching with one back-track point: the last "*" seen absorbs one more
// character whenever the rest fails. Linear in practice, never recursive.
bool MatchesWildcards(std::string_view pattern, std::string_view name) {
    size_t p = 0;
    size_t n = 0;
    size_t starPattern = std::string_view::npos;  // just past the last "*"
    size_t starName = 0;                          // where that "*" run ends now
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = ++p;
            starName = n;
            continue;
        }
        if (p < pattern.size()) {
            size_t nextP = p;
            size_t nextN = n;
            const UChar32 pc = NextCodePoint(pattern, nextP);
            const UChar32 nc = NextCodePoint(name, nextN);
            if (pc == '?' || Fold(pc) == Fold(nc)) {
                p = nextP;
                n = nextN;
                continue;
            }
        }
        if (starPattern == std::string_view::npos) return false;
        p = starPattern;
        NextCodePoint(name, starName);
        n = starName;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

void AppendUtf8(std::string& out, UChar32 c) {
    char buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(buffer, length, c);
    out.append(buffer, static_cast<size_t>(length));
}

}  // namespace

bool HasWildcard(std::string_view pattern) {
    // A plain loop: every file's look-up asks this of its name.
    for (const char c : pattern) {
        if (c == '*' || c == '?') return true;
    }
    return false;
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return false;
    if (pattern == "*" || pattern == "*.*") return true;
    if (MatchesWildcards(pattern, name)) return true;
    // A trailing ".*" may also match nothing, so "a*.*" takes "abc" as well.
    return pattern.ends_with(".*") && MatchesWildcards(pattern.substr(0, pattern.size() - 2), name);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (Fold(NextCodePoint(a, i)) != Fold(NextCodePoint(b, j))) return false;
    }
    return i == a.size() && j == b.size();
}

std::u32string FoldedName(std::string_view name) {
    std::u32string folded;
    folded.reserve(name.size());
    size_t pos = 0;
    while (pos < name.size())
        folded.push_back(static_cast<char32_t>(Fold(NextCodePoint(name, pos))));
    return folded;
}

std::string ListingKey(std::string_view name) {
    // Most names are ASCII: their key is the name with a to z raised, made in one pass.
    std::string key(name);
    bool ascii = true;
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    if (ascii) return key;

    key.clear();
    size_t pos = 0;
    while (pos < name.size()) {
        const auto lead = static_cast<unsigned char>(name[pos]);
        const UChar32 c = NextCodePoint(name, pos);
        if (c < 0x80) {
            key.push_back(static_cast<char>((c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c));
        } else if (c >= kInvalidByteBase) {
            key.push_back(static_cast<char>(lead));
        } else {
            AppendUtf8(key, u_toupper(c));
        }
    }
    return key;
}
