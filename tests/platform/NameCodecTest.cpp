#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <random>
#include <string>

#include "platform/NameCodec.h"

namespace {

std::string Escaped(unsigned char b) {
    const char32_t c = 0xF000 + b;
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

bool IsValidUtf8(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

// What a decoded name must never hold: a byte below 0x20 or a character Windows names lack.
bool HoldsForbiddenByte(const std::string& text) {
    for (unsigned char b : text) {
        if (b < 0x20 ||
            std::string_view("\\/:*?\"<>|").find(static_cast<char>(b)) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

void ExpectRoundTrip(const std::string& host) {
    const std::string name = DecodeName(host);
    EXPECT_EQ(EncodeName(name), host);
    EXPECT_TRUE(IsValidUtf8(name));
    EXPECT_FALSE(HoldsForbiddenByte(name));
}

TEST(NameCodecTest, DecodesEachKindOfByte) {
    const struct {
        std::string host;
        std::string name;
    } cases[] = {
        {"plain name.txt", "plain name.txt"},
        {"", ""},
        {"a*b", "a" + Escaped('*') + "b"},
        {"new\nline", "new" + Escaped('\n') + "line"},
        {"\\/:*?\"<>|", Escaped('\\') + Escaped('/') + Escaped(':') + Escaped('*') + Escaped('?') +
                            Escaped('"') + Escaped('<') + Escaped('>') + Escaped('|')},
        {"\x7F", "\x7F"},
        {"\xC3\xBC", "\xC3\xBC"},                     // ü stays
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},     // a four-byte character stays
        {"caf\xE9", "caf" + Escaped(0xE9)},           // Latin-1, not UTF-8
        {"\xC0\xAF", Escaped(0xC0) + Escaped(0xAF)},  // overlong form
        {"\xED\xA0\x80", Escaped(0xED) + Escaped(0xA0) + Escaped(0x80)},  // surrogate
        {"\xE2\x82", Escaped(0xE2) + Escaped(0x82)},                      // cut short
        {"\xEF\x80\xAA", Escaped(0xEF) + Escaped(0x80) + Escaped(0xAA)},  // U+F02A held already
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeName(c.host), c.name) << c.host;
        EXPECT_EQ(EncodeName(c.name), c.host) << c.host;
    }
}

TEST(NameCodecTest, EveryByteAndPairRoundTrips) {
    for (int a = 0; a < 256; ++a) {
        ExpectRoundTrip(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b) {
            ExpectRoundTrip(std::string{static_cast<char>(a), static_cast<char>(b)});
        }
    }
}

TEST(NameCodecTest, RandomByteStringsRoundTrip) {
    std::mt19937 random(7);
    // Bytes drawn mostly from the lead and continuation ranges, so that long valid and
    // broken sequences both occur.
    const std::string alphabet = "a*\n\x80\x83\xAA\xBF\xC3\xE2\xEF\xF0\xF4\xFF";
    for (int n = 0; n < 20000; ++n) {
        std::string host(random() % 9, '\0');
        for (char& c : host) c = alphabet[random() % alphabet.size()];
        ExpectRoundTrip(host);
    }
}

TEST(NameCodecTest, EncodeKeepsTextThatIsNotAnEscape) {
    EXPECT_EQ(EncodeName("\xEF\xBF\xBD"), "\xEF\xBF\xBD");  // U+FFFD is not in the range
    EXPECT_EQ(EncodeName("x\xEF\x80"), "x\xEF\x80");        // cut short at the end
    EXPECT_EQ(EncodeName(Escaped('A')), "A");
}

}  // namespace
