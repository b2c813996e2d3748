// A list box used as a plain ordered list of text lines: the lines live in a string list and
// the box shows them if it is ever made visible. Cheap to fill with millions of lines.
#pragma once

#include <QListView>
#include <string>
#include <vector>

class StringLines;

class StringListBox : public QListView {
    Q_OBJECT

  public:
    explicit StringListBox(QWidget* parent = nullptr);
    ~StringListBox() override;

    // UTF-8 lines, in the order they were added.
    void Add(std::string line);
    void Clear();
    int Count() const;
    const std::string& Line(int index) const;
    const std::vector<std::string>& Lines() const;

  private:
    StringLines* lines_;
};
