// Host bytes shown as text: a path in a message quoted as `ls` and `du` quote it, so that a
// control character cannot break the line, and the escape that maps a host path to one line
// of a file and back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The length of the UTF-8 character at `at` that a terminal prints (not a C0 or C1 control
// nor DEL); 0 when the bytes there are no such character.
std::size_t PrintableCharacterLength(std::string_view text, std::size_t at);

// `path` in single quotes, as `ls --quoting-style=shell-escape-always` writes it: a control
// character or a byte outside UTF-8 as $'\n' or $'\351', a single quote as '\''.
std::string QuotedPath(std::string_view path);

// `bytes` with a backslash as \\ and each byte that is a control character or not part of
// valid UTF-8 as \ooo (three octal digits): one line of text that `printf %b` turns back into
// the bytes.
std::string EscapedBytes(std::string_view bytes);
