// A list box used as a plain ordered list of text lines: the lines live in a text, as a text
// file of the program holds them, and the box shows them if it is ever made visible.
#pragma once

#include <QListView>
#include <string>
#include <string_view>
#include <vector>

class StringLines;

class StringListBox : public QListView {
    Q_OBJECT

  public:
    explicit StringListBox(QWidget* parent = nullptr);
    ~StringListBox() override;

    // UTF-8 lines, in the order they were added.
    void Add(std::string_view line);
    void Clear();
    int Count() const;
    std::string_view Line(int index) const;
    // Every line followed by the line end of the program's text files, ready to be written: the
    // pieces of the text, in order.
    std::vector<std::string_view> Text() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    StringLines* lines_;
};
