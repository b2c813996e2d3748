// Text cells by column and row in blocks of rows, made when a text is first written into them:
// no block is ever copied as the rows grow, rows never written cost nothing, and a cell takes
// 16 bytes (CellText). What the window's grid and the command's table keep their cells in.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "CellText.h"

class CellStore {
  public:
    // The empty text for a cell never written.
    std::string_view Cell(std::size_t col, std::size_t row) const;
    // False when nothing was stored: an empty text for a cell of a block not made.
    bool Set(std::size_t col, std::size_t row, std::string_view text);

  private:
    static constexpr std::size_t kBlockRows = 1024;
    std::vector<std::vector<std::unique_ptr<CellText[]>>> columns_;
};
