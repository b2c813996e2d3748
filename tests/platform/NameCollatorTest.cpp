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

}  // namespace
