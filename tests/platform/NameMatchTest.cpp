#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/NameMatch.h"

namespace {

TEST(NameMatch, MatchesWildcardsIgnoringCase) {
    const struct {
        const char* Pattern;
        const char* Name;
        bool Matches;
    } cases[] = {
        {"*.*", "readme", true},
        {"*.*", "a.b.c", true},
        {"*.*", ".", true},
        {"*", "x.txt", true},
        {"a*.*", "abc", true},
        {"a*.*", "bc", false},
        {"x.*", "x", true},
        {"x.*", "x.txt", true},
        {"*.txt", "NOTES.TXT", true},
        {"*.TXT", "notes.txt", true},
        {"*.txt", "notes.txt.bak", false},
        {"*.txt", ".", false},
        {"*.txt", "txt", false},
        {"?", "a", true},
        {"?", "ab", false},
        {"?", "", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"??.c", "ab.c", true},
        {"*a*b", "xaxxab", true},
        {"*a*b", "xaxxa", false},
        {"Makefile", "makefile", true},
        {"", "anything", false},
        {"", "", false},
        {"\xc3\x84*",
         "\xc3\xa4"
         "bc",
         true},  // Ä* takes äbc
        {"?bc",
         "\xc3\xa4"
         "bc",
         true},                            // ? is one character, not one byte
        {"\xce\xa3*", "\xcf\x83x", true},  // Σ and σ
        {"k*",
         "\xe2\x84\xaa"
         "elvin",
         true},                                  // the Kelvin sign folds to k
        {"\xef\x80\xaa", "\xef\x80\xaa", true},  // a raw-byte stand-in matches itself
        {"\xef\x80\xaa", "*", false},            // and is no wildcard
        {"a\xff*",
         "A\xff"
         "z",
         true},  // an invalid byte matches itself
        {"a\xfe*",
         "A\xff"
         "z",
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesPattern(c.Pattern, c.Name), c.Matches)
            << "'" << c.Pattern << "' vs '" << c.Name << "'";
    }
}

TEST(NameMatch, TellsWildcards) {
    EXPECT_TRUE(HasWildcard("*.txt"));
    EXPECT_TRUE(HasWildcard("a?"));
    EXPECT_FALSE(HasWildcard("readme.txt"));
    EXPECT_FALSE(HasWildcard(""));
}

TEST(NameMatch, ComparesIgnoringCase) {
    EXPECT_TRUE(EqualIgnoringCase("Makefile", "MAKEFILE"));
    EXPECT_TRUE(EqualIgnoringCase("\xc3\x84rger", "\xc3\xa4RGER"));
    EXPECT_FALSE(EqualIgnoringCase("abc", "abcd"));
    EXPECT_FALSE(EqualIgnoringCase("a\xc3\xa4", "a\xc3\xa5"));
}

TEST(NameMatch, ListingKeyOrdersWithoutCase) {
    EXPECT_EQ(ListingKey("b.Txt"), "B.TXT");
    EXPECT_EQ(ListingKey("\xc3\xa4"
                         "x"),
              "\xc3\x84X");
    EXPECT_EQ(ListingKey("a\xff"), "A\xff");

    std::vector<std::string> names{"b.txt", "A.doc", "c.TXT"};
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::pair(ListingKey(a), a) < std::pair(ListingKey(b), b);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"A.doc", "b.txt", "c.TXT"}));
}

}  // namespace
