#include "HostText.h"

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at` (shortest form, no surrogates); 0 if none.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(next)) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    const bool shortest =
        (length == 3 && value >= 0x800) || (length == 4 && value >= 0x10000) || length == 2;
    const bool scalar = value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    return shortest && scalar ? length : 0;
}

void AppendOctal(std::string& out, unsigned char c) {
    out += '\\';
    out += static_cast<char>('0' + (c >> 6));
    out += static_cast<char>('0' + ((c >> 3) & 7));
    out += static_cast<char>('0' + (c & 7));
}

// The escape of one byte inside $'...'.
void AppendShellEscape(std::string& out, unsigned char c) {
    switch (c) {
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\v':
            out += "\\v";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            AppendOctal(out, c);
    }
}

}  // namespace

std::size_t PrintableCharacterLength(std::string_view text, std::size_t at) {
    const std::size_t length = Utf8Length(text, at);
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1 && (lead < 0x20 || lead == 0x7F)) return 0;
    // U+0080 to U+009F, the C1 controls.
    if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) return 0;
    return length;
}

std::string QuotedPath(std::string_view path) {
    std::string out = "'";
    bool escaping = false;  // inside $'...'
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t length = PrintableCharacterLength(path, at);
        if (length == 0) {
            if (!escaping) out += "'$'";
            escaping = true;
            AppendShellEscape(out, static_cast<unsigned char>(path[at]));
            ++at;
            continue;
        }
        if (escaping) out += "''";
        escaping = false;
        if (path[at] == '\'') {
            out += "'\\''";
        } else {
            out.append(path.substr(at, length));
        }
        at += length;
    }
    out += "'";
    // ''$'\n' reads as $'\n': empty quotes at the start go.
    if (out.starts_with("''$")) out.erase(0, 2);
    return out;
}

std::string EscapedBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = PrintableCharacterLength(bytes, at);
        if (length == 0) {
            AppendOctal(out, static_cast<unsigned char>(bytes[at]));
            ++at;
            continue;
        }
        if (bytes[at] == '\\') out += '\\';
        out.append(bytes.substr(at, length));
        at += length;
    }
    return out;
}
