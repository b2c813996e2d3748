// The sum of file sizes that every row and total of both scan modes keeps: each size is 64-bit,
// so the sum is kept in 128 bits, which no tree of files can overflow.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "NumberText.h"

class ByteTotal {
  public:
    constexpr ByteTotal() = default;
    // Any whole number of bytes, an unsigned 64-bit one (a file's blocks) too, exactly.
    template <std::integral Bytes>
    constexpr ByteTotal(Bytes bytes) : bytes_(bytes) {}

    constexpr ByteTotal& operator+=(const ByteTotal& other) {
        bytes_ += other.bytes_;
        return *this;
    }
    constexpr ByteTotal& operator-=(const ByteTotal& other) {
        bytes_ -= other.bytes_;
        return *this;
    }
    friend constexpr bool operator==(const ByteTotal&, const ByteTotal&) = default;

    // The sum rounded to 64 significant bits, all that a text of it shows.
    long double Value() const { return static_cast<long double>(bytes_); }
    // The exact sum in plain decimal digits.
    std::string Digits() const;
    // The sum, or the nearest end of the signed 64-bit range when it lies outside it: the most
    // a field of 64 bits holds.
    std::int64_t Saturated() const;

  private:
    __int128 bytes_ = 0;
};

// A row's size cell: MB of 1,024,000 bytes with two decimals.
std::string MegabyteText(const ByteTotal& bytes, const Separators& separators);
