// The decimal digits of a number as every number text of the window rounds them: 18 exact
// significant digits first, then cut to a precision and a count of decimals, halves away from zero.
#pragma once

#include <limits>
#include <string>

// value = ("-" if Negative) 0.Digits × 10^Exponent. Zero has no digits and Exponent 0.
struct RoundedDecimal {
    bool Negative = false;
    int Exponent = 0;
    std::string Digits;  // no leading and no trailing zeros
};

inline constexpr int kNoDecimalLimit = std::numeric_limits<int>::max();

// Rounds a finite `v` to at most `precision` (2 to 18) significant digits and at most
// `decimals` digits after the decimal point.
RoundedDecimal RoundDecimal(long double v, int precision, int decimals);
