// The log list box: its lines in order, each as added, shown by its model, and its text in the
// form of the program's text files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/FileWriter.h"
#include "controls/StringListBox.h"

namespace {

std::string Text(const StringListBox& box) {
    std::string text;
    for (const std::string_view piece : box.Text()) text += piece;
    return text;
}

std::vector<std::string> Shown(const StringListBox& box) {
    std::vector<std::string> rows;
    const QAbstractItemModel& model = *box.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.push_back(model.index(row, 0).data().toString().toStdString());
    }
    return rows;
}

TEST(StringListBox, KeepsLinesInOrderAndWritesEachWithCrLf) {
    StringListBox box;
    EXPECT_EQ(box.Count(), 0);
    EXPECT_EQ(Text(box), "");
    const std::vector<std::string> lines = {"----C:\\Data\\----", "", "C:\\Data\\caf\xC3\xA9.txt",
                                            "x"};
    for (const std::string& line : lines) box.Add(line);

    ASSERT_EQ(box.Count(), 4);
    for (int i = 0; i < box.Count(); ++i) EXPECT_EQ(box.Line(i), lines[i]);
    EXPECT_THROW(box.Line(4), std::out_of_range);
    EXPECT_EQ(Text(box), "----C:\\Data\\----\r\n\r\nC:\\Data\\caf\xC3\xA9.txt\r\nx\r\n");

    box.Clear();
    EXPECT_EQ(box.Count(), 0);
    EXPECT_EQ(Text(box), "");
    EXPECT_TRUE(Shown(box).empty());
    box.Add("again");
    EXPECT_EQ(box.Line(0), "again");
}

// A log of a big tree: megabytes of lines, one longer than the pieces the text is kept in.
TEST(StringListBox, ManyLinesAndALongOne) {
    StringListBox box;
    std::string expected;
    for (int i = 0; i < 150000; ++i) {
        std::string line = "C:\\Data\\file" + std::to_string(i);
        if (i == 70000) line = std::string(3u << 20, 'x');
        box.Add(line);
        AppendTextLine(expected, line);
    }
    ASSERT_EQ(box.Count(), 150000);
    EXPECT_GT(box.Text().size(), 2u);
    EXPECT_EQ(Text(box), expected);
    EXPECT_EQ(box.Line(0), "C:\\Data\\file0");
    EXPECT_EQ(box.Line(69999), "C:\\Data\\file69999");
    EXPECT_EQ(box.Line(70000).size(), 3u << 20);
    EXPECT_EQ(box.Line(70001), "C:\\Data\\file70001");
    EXPECT_EQ(box.Line(149999), "C:\\Data\\file149999");
}

TEST(StringListBox, ShowsItsLinesOnceShown) {
    StringListBox box;
    box.Add("a");
    box.Add("b");
    EXPECT_TRUE(Shown(box).empty());  // hidden: its view is not told of every line
    box.show();
    EXPECT_EQ(Shown(box), (std::vector<std::string>{"a", "b"}));
    box.Add("c");
    EXPECT_EQ(Shown(box), (std::vector<std::string>{"a", "b", "c"}));
    box.hide();
    box.Add("d");
    box.show();
    EXPECT_EQ(Shown(box), (std::vector<std::string>{"a", "b", "c", "d"}));
    box.Clear();
    EXPECT_TRUE(Shown(box).empty());
}

}  // namespace
