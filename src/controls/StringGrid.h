// A grid of text cells kept by column and row whatever the row count: lowering the row count
// hides rows without emptying them. Row 0 is the fixed header row, column 0 the fixed column.
#pragma once

#include <QTableView>
#include <string>
#include <string_view>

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
    std::string Cell(int col, int row) const;
    void SetCell(int col, int row, std::string_view text);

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
    // The fixed column takes no selection and no cursor: a click there only gives the grid
    // the focus, and the cursor keys stop at column 1.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool event(QEvent* event) override;
    // A changed cell's area comes from the uniform row height: the view would ask the header,
    // which after new rows adds up the heights of all the rows above.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override;

  private:
    bool InFixedColumn(const QMouseEvent& event) const;
    // Only the new rows are painted, and the view's scroll bar and headers follow with the
    // next layout request, which is posted: laying them out costs a pass over all rows, so
    // once for each new row would make a grid of many rows cost their square. A scan that
    // handles no events sends the posted layout requests before it paints (ScanFrames).
    void RowsAdded(int oldCount, int newCount);

    GridCells* cells_;
    bool layoutDue_ = false;
};
