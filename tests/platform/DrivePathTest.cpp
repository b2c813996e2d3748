#include <gtest/gtest.h>

#include "platform/DrivePath.h"

namespace {

struct FormCase {
    const char* Path;
    const char* Expected;  // nullptr when the path has no drive
};

// Working folder C:\Data\Sub; drive D remembers D:\Work, every other drive its root.
std::optional<std::string> Resolved(const char* path) {
    const DrivePath working{'c', {"Data", "Sub"}};
    const auto remembered = [&](char letter) {
        if (letter == 'c') return DrivePath(working);
        if (letter == 'd') return DrivePath{'d', {"Work"}};
        return DrivePath{letter, {}};
    };
    const auto resolved = ResolveDrivePath(path, working, remembered);
    if (!resolved) return std::nullopt;
    return FormatDrivePath(*resolved);
}

TEST(DrivePath, ResolvesEveryForm) {
    const FormCase cases[] = {
        {"C:\\a\\b", "C:\\a\\b"},
        {"c:\\", "C:\\"},
        {"D:\\", "D:\\"},
        {"D:", "D:\\Work"},
        {"d:rel\\x", "D:\\Work\\rel\\x"},
        {"E:", "E:\\"},
        {"\\top", "C:\\top"},
        {"\\", "C:\\"},
        {"rel", "C:\\Data\\Sub\\rel"},
        {"", "C:\\Data\\Sub"},
        {"C:\\a\\\\b\\", "C:\\a\\b"},
        {"C:\\a\\.\\b\\.", "C:\\a\\b"},
        {"C:\\a\\..\\b", "C:\\b"},
        {"..\\..\\..\\x", "C:\\x"},
        {"C:\\..", "C:\\"},
        {"D:..", "D:\\"},
        {"1:\\a", nullptr},
        {"::", nullptr},
    };
    for (const FormCase& c : cases) {
        const auto resolved = Resolved(c.Path);
        if (c.Expected == nullptr) {
            EXPECT_FALSE(resolved) << c.Path;
        } else {
            EXPECT_EQ(resolved.value_or("(none)"), c.Expected) << c.Path;
        }
    }
}

TEST(DrivePath, KeepsNamesExactly) {
    const auto resolved = ResolveDrivePath("C:\\Mixed Case\\\xc3\xa4 b", DrivePath{}, [](char l) {
        return DrivePath{l, {}};
    });
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->Components, (std::vector<std::string>{"Mixed Case", "\xc3\xa4 b"}));
}

TEST(DrivePath, SplitsSpecificationAtLastSeparator) {
    const struct {
        const char* Spec;
        const char* Folder;
        const char* Pattern;
    } cases[] = {
        {"C:\\Data\\*.*", "C:\\Data\\", "*.*"},
        {"C:\\*.*", "C:\\", "*.*"},
        {"C:\\Data\\", "C:\\Data\\", ""},
        {"C:\\Data\\\\*.*", "C:\\Data\\\\", "*.*"},
        {"c:*.*", "c:", "*.*"},
        {"c:", "c:", ""},
        {"*.txt", "", "*.txt"},
        {"\\*.*", "\\", "*.*"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const SplitSpecification split = SplitSpec(c.Spec);
        EXPECT_EQ(split.Folder, c.Folder) << c.Spec;
        EXPECT_EQ(split.Pattern, c.Pattern) << c.Spec;
    }
}

}  // namespace
