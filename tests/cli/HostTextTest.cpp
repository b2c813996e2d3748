// Host bytes in messages and in files: quoted as ls quotes them, escaped one to one.
#include <gtest/gtest.h>

#include "cli/HostText.h"

namespace {

TEST(HostText, QuotedPathAsLsQuotesIt) {
    const struct {
        std::string Path;
        std::string Quoted;
    } cases[] = {
        {"/usr/share", "'/usr/share'"},
        {"", "''"},
        {"a\nb", "'a'$'\\n''b'"},
        {"\ta", "$'\\t''a'"},
        {"a\r", "'a'$'\\r'"},
        {"x\xE9y", "'x'$'\\351''y'"},
        {"it's", "'it'\\''s'"},
        {"\xC3\xA9t\xC3\xA9", "'\xC3\xA9t\xC3\xA9'"},
        // DEL and a C1 control act on terminals too.
        {"c\x7F", "'c'$'\\177'"},
        {"d\xC2\x9B", "'d'$'\\302\\233'"},
        {"C:\\Data", "'C:\\Data'"},
    };
    for (const auto& c : cases) EXPECT_EQ(QuotedPath(c.Path), c.Quoted) << c.Path;
}

TEST(HostText, EscapedBytesMapOneToOne) {
    const struct {
        std::string Bytes;
        std::string Escaped;
    } cases[] = {
        {"/usr/share", "/usr/share"},
        {"a\nb", "a\\012b"},
        {"x\xE9y", "x\\351y"},
        {"back\\slash", "back\\\\slash"},
        {"\\351", "\\\\351"},
        {"\xC3\xA9, \"q\"", "\xC3\xA9, \"q\""},
        {"\xED\xA0\x80", "\\355\\240\\200"},  // a surrogate is not UTF-8
        {"\xC0\xAF", "\\300\\257"},           // nor an overlong form
    };
    for (const auto& c : cases) EXPECT_EQ(EscapedBytes(c.Bytes), c.Escaped) << c.Bytes;
}

}  // namespace
