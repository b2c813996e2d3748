#include "DecimalDigits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// An unsigned integer of any size, 32-bit limbs, least significant first. Just what the exact
// conversion of a binary fraction into decimal digits needs.
using Limbs = std::vector<std::uint32_t>;

void Trim(Limbs& a) {
    while (!a.empty() && a.back() == 0) a.pop_back();
}

void MultiplySmall(Limbs& a, std::uint32_t m) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : a) {
        const std::uint64_t t = std::uint64_t{limb} * m + carry;
        limb = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    if (carry != 0) a.push_back(static_cast<std::uint32_t>(carry));
}

void MultiplyPowerOfTen(Limbs& a, int exponent) {
    for (; exponent >= 9; exponent -= 9) MultiplySmall(a, 1000000000u);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 10;
    MultiplySmall(a, rest);
}

void ShiftLeft(Limbs& a, int bits) {
    if (a.empty()) return;
    a.insert(a.begin(), static_cast<std::size_t>(bits / 32), 0u);
    const int shift = bits % 32;
    if (shift == 0) return;
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : a) {
        const std::uint32_t next = limb >> (32 - shift);
        limb = (limb << shift) | carry;
        carry = next;
    }
    if (carry != 0) a.push_back(carry);
}

void ShiftRightOne(Limbs& a) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] >>= 1;
        if (i + 1 < a.size()) a[i] |= a[i + 1] << 31;
    }
    Trim(a);
}

int Compare(const Limbs& a, const Limbs& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// a -= b, with a >= b.
void Subtract(Limbs& a, const Limbs& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t t = std::int64_t{a[i]} - borrow - (i < b.size() ? std::int64_t{b[i]} : 0);
        borrow = t < 0 ? 1 : 0;
        if (t < 0) t += std::int64_t{1} << 32;
        a[i] = static_cast<std::uint32_t>(t);
    }
    Trim(a);
}

Limbs FromUint64(std::uint64_t n) {
    Limbs a{static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n >> 32)};
    Trim(a);
    return a;
}

// num / den rounded to the nearest integer, ties to even; the quotient must stay below 2^64.
std::uint64_t DivideRounded(Limbs num, const Limbs& den) {
    Limbs step = den;
    ShiftLeft(step, 63);
    std::uint64_t q = 0;
    for (int bit = 63; bit >= 0; --bit) {
        if (Compare(num, step) >= 0) {
            Subtract(num, step);
            q |= std::uint64_t{1} << bit;
        }
        ShiftRightOne(step);
    }
    ShiftLeft(num, 1);
    const int half = Compare(num, den);
    if (half > 0 || (half == 0 && (q & 1) != 0)) ++q;
    return q;
}

// mantissa × 10^scale / 2^shift rounded to the nearest integer, ties to even, in 128 bits:
// the product of a 64-bit mantissa and 10^19 at most fits.
std::uint64_t ScaledDigitsNarrow(std::uint64_t mantissa, int shift, int scale) {
    unsigned __int128 num = mantissa;
    for (int i = 0; i < scale; ++i) num *= 10;
    if (shift == 0) return static_cast<std::uint64_t>(num);
    const unsigned __int128 q = num >> shift;
    const unsigned __int128 rest = num - (q << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    const bool up = rest > half || (rest == half && (q & 1) != 0);
    return static_cast<std::uint64_t>(q) + (up ? 1 : 0);
}

// |v| × 10^(18 − exponent), exactly rounded; |v| = mantissa × 2^binaryExponent.
std::uint64_t ScaledDigits(std::uint64_t mantissa, int binaryExponent, int exponent) {
    // The numbers the window shows nearly all take the narrow way; the rest need big integers.
    const int scale = 18 - exponent;
    if (binaryExponent <= 0 && binaryExponent > -128 && scale >= 0 && scale <= 19) {
        return ScaledDigitsNarrow(mantissa, -binaryExponent, scale);
    }
    Limbs num = FromUint64(mantissa);
    Limbs den{1u};
    ShiftLeft(binaryExponent >= 0 ? num : den, std::abs(binaryExponent));
    MultiplyPowerOfTen(scale >= 0 ? num : den, std::abs(scale));
    return DivideRounded(std::move(num), den);
}

constexpr std::uint64_t kLow18 = 100000000000000000ull;    // 10^17
constexpr std::uint64_t kHigh18 = 1000000000000000000ull;  // 10^18

// The 18 significant digits of a finite |v| > 0 and its decimal exponent.
void EighteenDigits(long double magnitude, std::string& digits, int& exponent) {
    int binaryExponent = 0;
    const long double fraction = std::frexp(magnitude, &binaryExponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    binaryExponent -= 64;

    // The logarithm may miss by one near a power of ten; the loop corrects it. A miss keeps
    // the quotient below 10^19, inside 64 bits.
    exponent = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    std::uint64_t q = ScaledDigits(mantissa, binaryExponent, exponent);
    while (q < kLow18 || q > kHigh18) {
        exponent += q < kLow18 ? -1 : 1;
        q = ScaledDigits(mantissa, binaryExponent, exponent);
    }
    if (q == kHigh18) {  // rounded up to 19 digits: 0.1 × 10^(E + 1)
        q = kLow18;
        ++exponent;
    }
    digits = std::to_string(q);
}

}  // namespace

RoundedDecimal RoundDecimal(long double v, int precision, int decimals) {
    RoundedDecimal result;
    if (v == 0) return result;
    std::string digits;
    int exponent = 0;
    EighteenDigits(std::fabs(v), digits, exponent);

    const std::int64_t limit = std::int64_t{exponent} + decimals;
    if (limit < 0) return result;
    const auto kept =
        static_cast<std::size_t>(std::min<std::int64_t>(limit, std::clamp(precision, 2, 18)));
    if (kept < digits.size()) {
        const bool up = digits[kept] >= '5';
        digits.resize(kept);
        if (up) {
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i > 0) {
                ++digits[i - 1];
            } else {  // carry out of the first digit
                digits.assign(1, '1');
                ++exponent;
            }
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.empty()) return result;
    result.Negative = v < 0;
    result.Exponent = exponent;
    result.Digits = std::move(digits);
    return result;
}
