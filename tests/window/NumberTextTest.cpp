#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "report/ByteTotal.h"
#include "report/DecimalDigits.h"
#include "report/NumberText.h"
#include "window/DriveFigures.h"

namespace {

const Separators kEnglish;  // "." and ","
const Separators kGerman{",", "."};

struct FixedCase {
    long double Value;
    int Decimals;
    const char* Text;
};

TEST(NumberText, FixedText) {
    const FixedCase cases[] = {
        {2.04796875L, 4, "2.0480"},
        {0, 4, "0.0000"},
        {1234.5L, 2, "1234.50"},
        {123456789.126L, 2, "123456789.10"},  // ten significant digits at most
        {12345678901.0L, 2, "1.23456789E10"},
        {42, 0, "42"},
        {0.125L, 2, "0.13"},  // halves away from zero
        {2.5L, 0, "3"},
        {-2.5L, 0, "-3"},
        {0.5L, 0, "1"},
        {0.4L, 0, "0"},
        {-0.001L, 2, "0.00"},  // rounds to zero: no sign
        {0.006L, 2, "0.01"},
        {-1234.5L, 2, "-1234.50"},
        {9999999999.0L, 2, "9999999999.00"},
        {9999999999.5L, 2, "1E10"},  // the carry makes eleven digits
        {1e4000L, 2, "1E4000"},
        {1e-4000L, 4, "0.0000"},
        // 2^40 and 2^53 bytes in MB
        {1099511627776.0L * MBFactor, 2, "1073741.82"},
        {9007199254740992.0L * MBFactor, 2, "8796093022.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedText(c.Value, 10, c.Decimals, kEnglish), c.Text) << c.Text;
    }
}

// The 18 significant digits against the C library's exact conversion, over byte counts, their
// MB and random values of every size; the digits are taken from its text, whatever the locale.
TEST(NumberText, EighteenDigitsAreExact) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> exponents(-300, 300);
    for (int i = 0; i < 30000; ++i) {
        const std::uint64_t bits = random();
        long double v = 0;
        switch (i % 3) {
            case 0:
                v = static_cast<long double>(bits >> (bits % 64));
                break;
            case 1:
                v = static_cast<long double>(bits >> (bits % 64)) * MBFactor;
                break;
            default:
                v = std::ldexp(static_cast<long double>(bits), exponents(random));
                break;
        }
        if (v == 0) continue;
        char reference[64];
        std::snprintf(reference, sizeof reference, "%.17Le", v);
        std::string digits;
        const char* at = reference;
        for (; *at != 'e'; ++at) {
            if (*at >= '0' && *at <= '9') digits += *at;
        }
        const int exponent = std::atoi(at + 1) + 1;
        digits.erase(digits.find_last_not_of('0') + 1);

        const RoundedDecimal r = RoundDecimal(v, 18, kNoDecimalLimit);
        ASSERT_EQ(r.Digits, digits) << reference;
        ASSERT_EQ(r.Exponent, exponent) << reference;
    }
}

TEST(NumberText, GroupedText) {
    const std::pair<long double, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {999999.5L, "1,000,000"},
        {-1234567, "-1,234,567"},
        {0.4L, "0"},
        {9007199254740993.0L, "9,007,199,254,740,993"},  // past 2^53: exact in extended
        {1e18L, "1E18"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(GroupedText(value, kEnglish), text);
}

TEST(NumberText, GeneralText) {
    const std::pair<long double, const char*> cases[] = {
        {42, "42"},
        {1000, "1000"},
        {0.5L, "0.5"},
        {12345678901.0L, "1.23456789E10"},
        {9999999999.0L, "9999999999"},
        {-0.0001L, "-0.0001"},
        {0.00001L, "1E-5"},
        {1.0L / 3, "0.3333333333"},
        {0, "0"},
        {1e-4000L, "1E-4000"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(GeneralText(value, 10, kEnglish), text);
    EXPECT_EQ(GeneralText(1.23456L, 1, kEnglish), "1.2");  // precision at least 2
}

TEST(NumberText, IntegerText) {
    EXPECT_EQ(IntegerText(-1), "-1");
    EXPECT_EQ(IntegerText(0), "0");
    EXPECT_EQ(IntegerText(5000000000), "5000000000");
    EXPECT_EQ(IntegerText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

// Sums of the largest sizes stay exact far past 64 bits, and negative ones are summed too.
TEST(NumberText, ByteTotals) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const struct {
        std::vector<std::int64_t> Sizes;
        const char* Digits;
        const char* Megabytes;
    } cases[] = {
        {{}, "0", "0.00"},
        {{kMax}, "9223372036854775807", "9.007199255E12"},
        {{kMax, 1}, "9223372036854775808", "9.007199255E12"},
        {{kMax, kMax, kMax}, "27670116110564327421", "2.702159776E13"},
        {{std::numeric_limits<std::int64_t>::min(), -1}, "-9223372036854775809", "-9.007199255E12"},
        {{1024000, 512000}, "1536000", "1.50"},
    };
    for (const auto& c : cases) {
        ByteTotal total;
        for (const std::int64_t size : c.Sizes) total += size;
        EXPECT_EQ(total.Digits(), c.Digits);
        EXPECT_EQ(MegabyteText(total, kEnglish), c.Megabytes) << c.Digits;
    }
}

TEST(NumberText, CommaDecimalLocale) {
    EXPECT_EQ(FixedText(1234.5L, 10, 2, kGerman), "1234,50");
    EXPECT_EQ(GroupedText(1234567, kGerman), "1.234.567");
    EXPECT_EQ(GeneralText(0.5L, 10, kGerman), "0,5");
    EXPECT_EQ(FixedText(12345678901.0L, 10, 2, kGerman), "1,23456789E10");
}

TEST(NumberText, NonFiniteValues) {
    EXPECT_EQ(FixedText(std::numeric_limits<long double>::infinity(), 10, 2, kEnglish), "INF");
    EXPECT_EQ(GroupedText(-std::numeric_limits<long double>::infinity(), kEnglish), "-INF");
    EXPECT_EQ(GeneralText(std::nanl(""), 10, kEnglish), "NAN");
}

TEST(NumberText, SeparatorsFromLocale) {
    struct Case {
        const char* Decimal;
        const char* Thousand;
        const char* WantDecimal;
        const char* WantThousand;
    };
    const Case cases[] = {
        {",", ".", ",", "."},
        {"", "", ".", ","},                                        // not given
        {"..", "ab", ".", ","},                                    // longer than one character
        {"\xd9\xab", "\xe2\x80\xaf", "\xd9\xab", "\xe2\x80\xaf"},  // one character, several bytes
    };
    for (const auto& c : cases) {
        LocaleInfo locale;
        locale.DecimalSeparator = c.Decimal;
        locale.ThousandSeparator = c.Thousand;
        const Separators s = SeparatorsFrom(locale);
        EXPECT_EQ(s.Decimal, c.WantDecimal);
        EXPECT_EQ(s.Thousand, c.WantThousand);
    }
}

struct DriveCase {
    DiskSpace Space;
    const char* Total;
    const char* Free;
};

TEST(DriveFigures, GigabyteLabels) {
    const DriveCase cases[] = {
        {{64, 512, 0, 65535}, "2.0480 GB", "0.0000 GB"},
        {{8, 512, 1000000, 1000000}, "3.9063 GB", "3.9063 GB"},  // exactly 3.90625
        {{2, 512, 512000, 1024000}, "1.0000 GB", "0.5000 GB"},
        {{0, 0, 0, 0}, "0.0000 GB", "0.0000 GB"},                              // the query failed
        {{1, 4096, 1ull << 30, 1ull << 32}, "16777.2160 GB", "4194.3040 GB"},  // 16 TiB
    };
    for (const auto& c : cases) {
        const DriveGigabytes gb = DriveSpaceInGB(c.Space);
        EXPECT_EQ(GigabyteText(gb.Total, kEnglish), c.Total);
        EXPECT_EQ(GigabyteText(gb.Free, kEnglish), c.Free);
    }
    EXPECT_EQ(GigabyteText(DriveSpaceInGB({}).Free, kGerman), "0,0000 GB");
}

}  // namespace
