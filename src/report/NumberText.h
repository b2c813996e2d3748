// The texts every size and count of the scan window becomes: fixed, grouped, general and
// integer forms with the regional separators, built without the C library's locale.
#pragma once

#include <cstdint>
#include <string>

#include "platform/RegionalSettings.h"

struct Separators {
    std::string Decimal = ".";
    std::string Thousand = ",";
};

// The locale's separators; one that is empty or longer than one character keeps its default.
Separators SeparatorsFrom(const LocaleInfo& locale);

// One MB of this program is 1,024,000 bytes.
inline constexpr long double MBFactor = 1.0L / 1024000;

// `decimals` digits after the separator (0 to 18), at most `precision` significant digits;
// the scientific form when more than `precision` digits stand before the decimal point.
std::string FixedText(long double v, int precision, int decimals, const Separators& separators);
// A whole number with the thousands separator between groups of three digits.
std::string GroupedText(long double v, const Separators& separators);
// The shortest form with `precision` significant digits; scientific for large and tiny values.
std::string GeneralText(long double v, int precision, const Separators& separators);
// The plain decimal digits.
std::string IntegerText(std::int64_t n);
