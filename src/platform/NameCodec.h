// The name codec between host names (any bytes) and the program's names (UTF-8 text).
// Bytes a Windows name cannot hold, and bytes outside valid UTF-8, become U+F000 + byte;
// a name that already holds U+F000..U+F0FF has those bytes mapped too, so decoding is one to one.
#pragma once

#include <string>
#include <string_view>

std::string DecodeName(std::string_view hostBytes);
std::string EncodeName(std::string_view name);
