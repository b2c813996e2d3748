// A grid of text cells kept by column and row whatever the row count: lowering the row count
// hides rows without emptying them. Row 0 is the fixed header row, column 0 the fixed column.
#pragma once

#include <QTableView>
#include <string>

class GridCells;

class StringGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(int colCount READ ColCount WRITE SetColCount)
    Q_PROPERTY(int rowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(int defaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)

  public:
    static constexpr int kRowHeight = 24;

    explicit StringGrid(QWidget* parent = nullptr);
    ~StringGrid() override;

    // Texts are UTF-8; a cell never written holds the empty text. Any row may be written and
    // read, shown or not.
    const std::string& Cell(int col, int row) const;
    void SetCell(int col, int row, std::string text);

    // Never below 1: row 0 is always there.
    int RowCount() const;
    void SetRowCount(int count);
    int ColCount() const;
    void SetColCount(int count);

    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int DefaultColWidth() const;
    void SetDefaultColWidth(int width);

  protected:
    // Typed characters are not for the grid (it cannot be edited): they go on to the window.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // New rows are laid out at once and only they are painted: the view's own way lays them
    // out on a timer, which a scan that handles no events never runs, and then paints all.
    void RowsAdded(int oldCount, int newCount);

    GridCells* cells_;
};
