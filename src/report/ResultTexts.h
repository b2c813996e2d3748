// The texts a scan leaves for the export: the four cells of a row of the results table, the
// header row, and the captions of the three totals.
#pragma once

#include <array>
#include <string>

using RowTexts = std::array<std::string, 4>;

// Folders, files and size, as the totals labels show them.
struct TotalsTexts {
    std::string Folders;
    std::string Files;
    std::string Bytes;
};

// The header row of the results for drive `letter` ("Drive C:\", "Sub-Folders", ...).
RowTexts HeaderRow(char letter);
