// Host names are bytes; the program's names are UTF-8 text that never holds a character a
// Windows name cannot. Each byte that cannot stay as it is becomes U+F000 + byte.
#include "NameCodec.h"

#include <array>
#include <cstddef>

namespace {

constexpr char32_t kEscapeBase = 0xF000;

// True for the ASCII bytes a name may hold as they are.
constexpr std::array<bool, 128> MakePlainAscii() {
    std::array<bool, 128> plain{};
    for (int b = 0x20; b < 128; ++b) plain[b] = true;
    for (char c : std::string_view("\\/:*?\"<>|")) plain[static_cast<unsigned char>(c)] = false;
    return plain;
}
constexpr std::array<bool, 128> kPlainAscii = MakePlainAscii();

bool IsPlainAscii(unsigned char b) {
    return b < 128 && kPlainAscii[b];
}

void AppendEscaped(std::string& out, unsigned char b) {
    const char32_t c = kEscapeBase + b;
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of `s` (its first byte is not ASCII)
// and its code point; 0 when the bytes there are not valid UTF-8.
std::size_t ValidSequence(std::string_view s, char32_t& code) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, code = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, code = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, code = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (!IsContinuation(b)) return 0;
        code = (code << 6) | (b & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool IsEscapeCharacter(char32_t code) {
    return code >= kEscapeBase && code <= kEscapeBase + 0xFF;
}

std::size_t FirstBytePastPlainAscii(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsPlainAscii(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

}  // namespace

std::string DecodeName(std::string_view hostBytes) {
    std::size_t i = FirstBytePastPlainAscii(hostBytes);
    if (i == hostBytes.size()) return std::string(hostBytes);

    std::string out(hostBytes.substr(0, i));
    out.reserve(hostBytes.size() + 8);
    while (i < hostBytes.size()) {
        const auto b = static_cast<unsigned char>(hostBytes[i]);
        if (b < 128) {
            if (IsPlainAscii(b)) {
                out += static_cast<char>(b);
            } else {
                AppendEscaped(out, b);
            }
            ++i;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = ValidSequence(hostBytes.substr(i), code);
        if (length == 0) {
            AppendEscaped(out, b);
            ++i;
        } else if (IsEscapeCharacter(code)) {
            for (std::size_t k = 0; k < length; ++k) {
                AppendEscaped(out, static_cast<unsigned char>(hostBytes[i + k]));
            }
            i += length;
        } else {
            out.append(hostBytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string EncodeName(std::string_view name) {
    // U+F000..U+F0FF is EF 80..83 80..BF in UTF-8; every other byte passes unchanged.
    if (name.find('\xEF') == std::string_view::npos) return std::string(name);

    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(name[i]);
        if (b0 == 0xEF && i + 2 < name.size()) {
            const auto b1 = static_cast<unsigned char>(name[i + 1]);
            const auto b2 = static_cast<unsigned char>(name[i + 2]);
            if (b1 >= 0x80 && b1 <= 0x83 && IsContinuation(b2)) {
                out += static_cast<char>(((b1 & 0x03) << 6) | (b2 & 0x3F));
                i += 2;
                continue;
            }
        }
        out += static_cast<char>(b0);
    }
    return out;
}
