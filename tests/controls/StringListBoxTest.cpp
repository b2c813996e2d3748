// The log list box: its lines in order, each as added, shown by its model, its text saved in
// the form of the program's text files, and a long list spilled into the file it becomes.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controls/StringListBox.h"
#include "platform/host/writer/HostFileWriter.h"
#include "support/MemoryWriter.h"
#include "support/TempFolder.h"

namespace {

const std::string kLog = "/program/results.txt";

std::string Text(StringListBox& box) {
    MemoryWriter writer;
    box.SaveToFile(writer, "saved");
    return writer.Files.at("saved");
}

std::vector<std::string> Shown(const StringListBox& box) {
    std::vector<std::string> rows;
    const QAbstractItemModel& model = *box.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.push_back(model.index(row, 0).data().toString().toStdString());
    }
    return rows;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// More lines than memory keeps, one of them longer than a chunk; gives their text.
std::string AddManyLines(StringListBox& box, int count = 300000) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string line = "C:\\Data\\file" + std::to_string(i);
        if (i == 70000) line = std::string(3u << 20, 'x');
        box.Add(line);
        AppendTextLine(text, line);
    }
    return text;
}

void ExpectSampleLines(const StringListBox& box) {
    EXPECT_EQ(box.Line(0), "C:\\Data\\file0");
    EXPECT_EQ(box.Line(1023), "C:\\Data\\file1023");
    EXPECT_EQ(box.Line(1025), "C:\\Data\\file1025");
    EXPECT_EQ(box.Line(69999), "C:\\Data\\file69999");
    EXPECT_EQ(box.Line(70000).size(), 3u << 20);
    EXPECT_EQ(box.Line(70001), "C:\\Data\\file70001");
    EXPECT_EQ(box.Line(299999), "C:\\Data\\file299999");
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

// Without a place to spill to, a long list stays whole in memory.
TEST(StringListBox, ManyLinesAndALongOneInMemory) {
    StringListBox box;
    const std::string expected = AddManyLines(box);
    ASSERT_EQ(box.Count(), 300000);
    ExpectSampleLines(box);
    EXPECT_EQ(Text(box), expected);
}

// A long list goes into the file begun for the log; saved there, that file becomes the log.
// Saved elsewhere, or where the log's file could not be begun, the lines are copied.
TEST(StringListBox, SpillsIntoTheFileItIsSavedAs) {
    const struct {
        const char* Name;
        bool LogRefusedAtFirst;
        std::string SavedAs;
        int Begun;  // files begun in all
        int Scratches;
    } cases[] = {
        {"saved as the log", false, kLog, 1, 0},
        {"saved elsewhere", false, "/other/copy.txt", 2, 0},
        {"log's folder takes no file", true, kLog, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        MemoryWriter writer;
        if (c.LogRefusedAtFirst) writer.Failing.insert(kLog);
        StringListBox box;
        box.SpillTowards(writer, kLog);
        const std::string expected = AddManyLines(box);
        EXPECT_EQ(writer.Open, 1);  // the spill
        ExpectSampleLines(box);
        writer.Failing.clear();
        box.SaveToFile(writer, c.SavedAs);
        EXPECT_EQ(writer.Files.size(), 1u);
        EXPECT_EQ(writer.Files[c.SavedAs], expected);
        EXPECT_EQ(writer.Begun, c.Begun);
        EXPECT_EQ(writer.Scratches, c.Scratches);
        ExpectSampleLines(box);
        box.Clear();
        EXPECT_EQ(writer.Open, 0);
    }
}

// A short list spills nothing; a log that cannot be written is reported and the lines stay.
TEST(StringListBox, ShortListAndALogThatCannotBeWritten) {
    MemoryWriter writer;
    StringListBox box;
    box.SpillTowards(writer, kLog);
    box.Add("----C:\\Data\\----");
    EXPECT_EQ(writer.Open, 0);
    writer.Failing.insert(kLog);
    EXPECT_THROW(box.SaveToFile(writer, kLog), WriteError);
    EXPECT_TRUE(writer.Files.empty());
    writer.Failing.clear();
    box.SaveToFile(writer, kLog);
    EXPECT_EQ(writer.Files[kLog], "----C:\\Data\\----\r\n");
}

// On the host: the spill is a temporary file beside the log, which nothing shows while it is
// unnamed; a named one (where the file system has no unnamed files) is gone once the lines
// are cleared, or is the log once they are saved.
TEST(StringListBox, HostSpillLeavesNothingBehind) {
    struct NoUnnamedFiles : HostFileCalls {
        int OpenAt(int folder, const char* name, int flags, mode_t mode) override {
            if ((flags & O_TMPFILE) == O_TMPFILE) {
                errno = EOPNOTSUPP;
                return -1;
            }
            return HostFileCalls::OpenAt(folder, name, flags, mode);
        }
    } named;
    HostFileCalls unnamed;
    for (HostFileCalls* calls :
         {static_cast<HostFileCalls*>(&unnamed), static_cast<HostFileCalls*>(&named)}) {
        const TempFolder folder;
        const auto entries = [&] {
            return std::distance(std::filesystem::directory_iterator(folder.Path()),
                                 std::filesystem::directory_iterator());
        };
        HostFileWriter writer(*calls);
        const std::string log = folder.Make("results.txt");
        StringListBox box;
        box.SpillTowards(writer, log);
        AddManyLines(box, 200000);
        EXPECT_EQ(entries(), calls == &named ? 1 : 0);
        box.Clear();
        EXPECT_EQ(entries(), 0);

        const std::string expected = AddManyLines(box);
        ExpectSampleLines(box);
        box.SaveToFile(writer, log);
        EXPECT_EQ(entries(), 1);
        EXPECT_EQ(ReadAll(log), expected);
    }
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
