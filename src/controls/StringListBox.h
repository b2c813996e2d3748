// A list box used as a plain ordered list of text lines: the lines live in a text, as a text
// file of the program holds them, and the box shows them if it is ever made visible. A long
// list keeps only its last few megabytes in memory; the rest goes, as it grows, into the
// temporary file that becomes the file the lines are saved as.
#pragma once

#include <QListView>
#include <cstddef>
#include <string>
#include <string_view>

class FileWriter;
class StringLines;

class StringListBox : public QListView {
    Q_OBJECT

  public:
    // How much of the text the box holds in memory at most, beyond its longest line.
    static constexpr std::size_t kMemoryBytes = std::size_t{1} << 20;

    explicit StringListBox(QWidget* parent = nullptr);
    ~StringListBox() override;

    // Lines beyond what memory holds go into a file begun by `writer` for `hostPath` (the
    // file the lines will be saved as), or, where none can be begun there, into a scratch
    // file of the writer's. Applies from the next line on, and after every Clear.
    void SpillTowards(FileWriter& writer, std::string hostPath);

    // UTF-8 lines without line ends, in the order they were added. Throws when a line cannot
    // be spilled (the disk is full).
    void Add(std::string_view line);
    // Drops every line; a spill file goes with them and leaves nothing behind.
    void Clear();
    int Count() const;
    std::string Line(int index) const;
    // Writes every line followed by the line end of the program's text files to `hostPath`,
    // whole or not at all; the file begun there by the spill becomes it. Throws WriteError.
    void SaveToFile(FileWriter& writer, const std::string& hostPath);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    StringLines* lines_;
};
