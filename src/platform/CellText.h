// The text of one grid cell in 16 bytes: up to 15 bytes are held in place, a longer text in
// a block of its own. A grid of many rows holds mostly short texts (counts, sizes, names), so
// this keeps a cell at half a std::string and spares a heap block for most of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class CellText {
  public:
    CellText() = default;
    ~CellText();
    CellText(const CellText&) = delete;
    CellText& operator=(const CellText&) = delete;

    void Assign(std::string_view text);
    std::string_view View() const;

  private:
    static constexpr std::size_t kInPlace = 15;
    static constexpr unsigned char kElsewhere = 0xff;  // in the last byte: a block holds it

    bool Elsewhere() const { return bytes_[kInPlace] == kElsewhere; }
    const char* Block() const;
    std::uint32_t BlockSize() const;

    // In place: the bytes, then their count in the last byte. Elsewhere: the block's address,
    // then its size, then kElsewhere in the last byte.
    alignas(8) unsigned char bytes_[kInPlace + 1] = {};
};
