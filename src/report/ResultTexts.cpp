#include "ResultTexts.h"

RowTexts HeaderRow(char letter) {
    const char upper =
        (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    return {std::string("Drive ") + upper + ":\\", "Sub-Folders", "Files", "File-Size (MB)"};
}
