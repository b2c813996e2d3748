#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "DecimalDigits.h"

namespace {

bool IsOneCharacter(const std::string& text) {
    const auto leading = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a UTF-8 continuation byte
    });
    return leading == 1;
}

std::string Sign(const RoundedDecimal& r) {
    return r.Negative ? "-" : "";
}

// The digit at the place 10^(Exponent − 1 − index); 0 outside the kept digits.
char DigitAt(const RoundedDecimal& r, std::int64_t index) {
    return index >= 0 && index < static_cast<std::int64_t>(r.Digits.size())
               ? r.Digits[static_cast<std::size_t>(index)]
               : '0';
}

// d1 … dE, with zeros past the kept digits; "0" when nothing stands before the decimal point.
std::string IntegerPart(const RoundedDecimal& r) {
    if (r.Exponent <= 0) return "0";
    std::string text;
    for (int i = 0; i < r.Exponent; ++i) text += DigitAt(r, i);
    return text;
}

std::string ScientificText(const RoundedDecimal& r, const Separators& separators) {
    std::string text = Sign(r) + r.Digits.front();
    if (r.Digits.size() > 1) text += separators.Decimal + r.Digits.substr(1);
    const int power = r.Exponent - 1;
    return text + "E" + (power < 0 ? "-" : "") + IntegerText(std::abs(power));
}

// The C library's words for what has no digits; the window never shows them in practice.
bool NonFinite(long double v, std::string& text) {
    if (std::isnan(v))
        text = "NAN";
    else if (std::isinf(v))
        text = v < 0 ? "-INF" : "INF";
    else
        return false;
    return true;
}

}  // namespace

Separators SeparatorsFrom(const LocaleInfo& locale) {
    Separators separators;
    if (IsOneCharacter(locale.DecimalSeparator)) separators.Decimal = locale.DecimalSeparator;
    if (IsOneCharacter(locale.ThousandSeparator)) separators.Thousand = locale.ThousandSeparator;
    return separators;
}

std::string FixedText(long double v, int precision, int decimals, const Separators& separators) {
    std::string text;
    if (NonFinite(v, text)) return text;
    decimals = std::clamp(decimals, 0, 18);
    const RoundedDecimal r = RoundDecimal(v, precision, decimals);
    if (r.Exponent > std::clamp(precision, 2, 18)) return ScientificText(r, separators);
    text = Sign(r) + IntegerPart(r);
    if (decimals > 0) {
        text += separators.Decimal;
        for (int i = 0; i < decimals; ++i) text += DigitAt(r, std::int64_t{r.Exponent} + i);
    }
    return text;
}

std::string GroupedText(long double v, const Separators& separators) {
    std::string text;
    if (NonFinite(v, text)) return text;
    const RoundedDecimal r = RoundDecimal(v, 18, 0);
    if (r.Exponent > 18) return ScientificText(r, separators);
    const std::string digits = IntegerPart(r);
    text = Sign(r);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += separators.Thousand;
        text += digits[i];
    }
    return text;
}

std::string GeneralText(long double v, int precision, const Separators& separators) {
    std::string text;
    if (NonFinite(v, text)) return text;
    const RoundedDecimal r = RoundDecimal(v, precision, kNoDecimalLimit);
    if (r.Digits.empty()) return "0";
    if (r.Exponent > std::clamp(precision, 2, 18) || r.Exponent < -3) {
        return ScientificText(r, separators);
    }
    if (r.Exponent <= 0) {
        return Sign(r) + "0" + separators.Decimal + std::string(-r.Exponent, '0') + r.Digits;
    }
    text = Sign(r) + IntegerPart(r);
    const auto whole = static_cast<std::size_t>(r.Exponent);
    if (r.Digits.size() > whole) text += separators.Decimal + r.Digits.substr(whole);
    return text;
}

std::string IntegerText(std::int64_t n) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
    return std::string(buffer, end);
}
