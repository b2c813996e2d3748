#include "ByteTotal.h"

#include <algorithm>
#include <limits>

std::string ByteTotal::Digits() const {
    // The magnitude is unsigned, so even the most negative sum has one.
    unsigned __int128 rest = bytes_ < 0 ? -static_cast<unsigned __int128>(bytes_)
                                        : static_cast<unsigned __int128>(bytes_);
    std::string digits;
    do {
        digits += static_cast<char>('0' + static_cast<int>(rest % 10));
        rest /= 10;
    } while (rest != 0);
    if (bytes_ < 0) digits += '-';
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::int64_t ByteTotal::Saturated() const {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
    if (bytes_ > kMost) return kMost;
    if (bytes_ < kLeast) return kLeast;
    return static_cast<std::int64_t>(bytes_);
}

std::string MegabyteText(const ByteTotal& bytes, const Separators& separators) {
    return FixedText(bytes.Value() * MBFactor, 10, 2, separators);
}
