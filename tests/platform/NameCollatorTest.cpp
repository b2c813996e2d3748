#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/NameCollator.h"

namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

TEST(NameCollator, IgnoresCaseButOnlyIdenticalNamesTie) {
    const NameCollator collator("en_US");
    EXPECT_LT(collator.Compare("A.doc", "b.txt"), 0);
    EXPECT_LT(collator.Compare("b.txt", "C.TXT"), 0);
    EXPECT_EQ(collator.Compare("same", "same"), 0);
    // Equal to the collator, told apart by their bytes: "M" (0x4D) before "m".
    EXPECT_LT(collator.Compare("Makefile", "makefile"), 0);
    EXPECT_GT(collator.Compare("makefile", "Makefile"), 0);
}

TEST(NameCollator, SortsByLocaleNotByBytes) {
    const NameCollator collator("de_DE.UTF-8");
    std::vector<std::string> names{"zebra", "\xc3\x84pfel", "makefile", "Apfel", "Makefile"};
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return collator.Compare(a, b) < 0;
    });
    EXPECT_EQ(names,
              (std::vector<std::string>{"Apfel", "\xc3\x84pfel", "Makefile", "makefile", "zebra"}));
}

TEST(NameCollator, CAndEmptyLocalesWork) {
    for (const char* locale : {"C", "POSIX", ""}) {
        const NameCollator collator(locale);
        EXPECT_EQ(Sign(collator.Compare("a", "B")), -1) << locale;
        EXPECT_EQ(Sign(collator.Compare("B", "a")), 1) << locale;
    }
}

// Names that stress the collator: case and accent pairs, combining marks, contraction-prone
// letters, digits, punctuation, escaped and ill-formed bytes and the empty name.
const std::vector<std::string> kOddNames{"",
                                         "a",
                                         "A",
                                         "ab",
                                         "a b",
                                         "a.b",
                                         "a\\",
                                         "\xc3\xa9",
                                         "e\xcc\x81",
                                         "\u0301a",
                                         "E",
                                         "ch",
                                         "cz",
                                         "Ch",
                                         "ll",
                                         "l\xc2\xb7l",
                                         "10",
                                         "9",
                                         "\uF001x",
                                         "x\xef\x80\xbf",
                                         "\xc3\x9f",
                                         "ss",
                                         "SS",
                                         "\xc3\xa6",
                                         "ae",
                                         "\xe4\xb8\xad\xe6\x96\x87",
                                         "-a",
                                         "_a",
                                         "a-",
                                         "a~",
                                         "\xc3\x85",
                                         "\xc3\xa5",
                                         "aa",
                                         "Aa",
                                         "\xf0\x9f\x98\x80",
                                         "\xff",
                                         "a\x80",
                                         "\xed\xa0\x80"};

const char* const kLocales[] = {"en_US", "de_DE", "fr_CA", "cs_CZ", "da_DK", "es_ES", "ja_JP", "C"};

// A folder's entries are sorted by their names alone: behind the same folder path, with or
// without a separator after them, they keep the order of the names.
TEST(NameCollator, ACommonFolderLeavesTheOrderToTheNames) {
    for (const char* locale : kLocales) {
        const NameCollator collator(locale);
        for (const std::string folder :
             {"C:\\", "C:\\a\\", "C:\\\xc3\xa9\\ch\\", "C:\\x\xcc\x81\\"}) {
            for (const std::string suffix : {"", "\\"}) {
                for (const std::string& a : kOddNames) {
                    for (const std::string& b : kOddNames) {
                        EXPECT_EQ(Sign(collator.Compare(folder + a + suffix, folder + b + suffix)),
                                  Sign(collator.Compare(a + suffix, b + suffix)))
                            << locale << " '" << folder << a << suffix << "' '" << b << "'";
                    }
                }
            }
        }
    }
}

}  // namespace
