#include "CellStore.h"

std::string_view CellStore::Cell(std::size_t col, std::size_t row) const {
    if (col >= columns_.size()) return {};
    const auto& blocks = columns_[col];
    const std::size_t block = row / kBlockRows;
    if (block >= blocks.size() || blocks[block] == nullptr) return {};
    return blocks[block][row % kBlockRows].View();
}

bool CellStore::Set(std::size_t col, std::size_t row, std::string_view text) {
    if (col >= columns_.size()) columns_.resize(col + 1);
    auto& blocks = columns_[col];
    const std::size_t block = row / kBlockRows;
    if (block >= blocks.size()) blocks.resize(block + 1);
    if (blocks[block] == nullptr) {
        if (text.empty()) return false;
        blocks[block] = std::make_unique<CellText[]>(kBlockRows);
    }
    blocks[block][row % kBlockRows].Assign(text);
    return true;
}
