// The line end of the program's text files, the export and the log: CR LF after every line,
// the last one too.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view kTextLineEnd = "\r\n";
inline void AppendTextLine(std::string& text, std::string_view line) {
    text.append(line).append(kTextLineEnd);
}
