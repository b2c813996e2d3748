#include "CellText.h"

#include <cstring>

namespace {

constexpr std::size_t kSizeAt = sizeof(char*);

}  // namespace

CellText::~CellText() {
    if (Elsewhere()) delete[] Block();
}

void CellText::Assign(std::string_view text) {
    if (Elsewhere()) delete[] Block();
    if (text.size() <= kInPlace) {
        std::memcpy(bytes_, text.data(), text.size());
        bytes_[kInPlace] = static_cast<unsigned char>(text.size());
        return;
    }
    char* block = new char[text.size()];
    std::memcpy(block, text.data(), text.size());
    const auto size = static_cast<std::uint32_t>(text.size());
    std::memcpy(bytes_, &block, sizeof block);
    std::memcpy(bytes_ + kSizeAt, &size, sizeof size);
    bytes_[kInPlace] = kElsewhere;
}

std::string_view CellText::View() const {
    if (Elsewhere()) return {Block(), BlockSize()};
    return {reinterpret_cast<const char*>(bytes_), bytes_[kInPlace]};
}

const char* CellText::Block() const {
    const char* block = nullptr;
    std::memcpy(&block, bytes_, sizeof block);
    return block;
}

std::uint32_t CellText::BlockSize() const {
    std::uint32_t size = 0;
    std::memcpy(&size, bytes_ + kSizeAt, sizeof size);
    return size;
}
