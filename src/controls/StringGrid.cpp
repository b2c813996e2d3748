#include "StringGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <memory>
#include <vector>

#include "NameDrawing.h"
#include "platform/CellStore.h"

// The cell store behind the grid, shown as a model: row 0 is the horizontal header, model
// row r is grid row r + 1, and only rows below the row count are shown.
class GridCells : public QAbstractTableModel {
  public:
    GridCells(QObject* parent, const QPalette& palette)
        : QAbstractTableModel(parent), fixedColour_(palette.button()) {}

    std::string_view Cell(int col, int row) const {
        if (col < 0 || row < 0) return {};
        return cells_.Cell(static_cast<std::size_t>(col), static_cast<std::size_t>(row));
    }

    void SetCell(int col, int row, std::string_view text) {
        if (col < 0 || row < 0) return;
        if (!cells_.Set(static_cast<std::size_t>(col), static_cast<std::size_t>(row), text)) return;
        if (col >= colCount_ || row >= rowCount_) return;
        if (row == 0) {
            emit headerDataChanged(Qt::Horizontal, col, col);
        } else {
            const QModelIndex at = index(row - 1, col);
            emit dataChanged(at, at, {Qt::DisplayRole});
        }
    }

    int RowCount() const { return rowCount_; }
    void SetRowCount(int count) {
        count = std::max(count, 1);
        if (count > rowCount_) {
            beginInsertRows({}, rowCount_ - 1, count - 2);
            rowCount_ = count;
            endInsertRows();
        } else if (count < rowCount_) {
            beginRemoveRows({}, count - 1, rowCount_ - 2);
            rowCount_ = count;
            endRemoveRows();
        }
    }

    int ColCount() const { return colCount_; }
    void SetColCount(int count) {
        count = std::max(count, 1);
        if (count > colCount_) {
            beginInsertColumns({}, colCount_, count - 1);
            colCount_ = count;
            endInsertColumns();
        } else if (count < colCount_) {
            beginRemoveColumns({}, count, colCount_ - 1);
            colCount_ = count;
            endRemoveColumns();
        }
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : rowCount_ - 1;
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : colCount_;
    }
    QVariant data(const QModelIndex& at, int role) const override {
        if (role == Qt::DisplayRole) return Text(at.column(), at.row() + 1);
        if (role == Qt::BackgroundRole && at.column() == 0) return fixedColour_;
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return Text(section, 0);
        return {};
    }
    // The fixed column is never selected, as the header row is not.
    Qt::ItemFlags flags(const QModelIndex& at) const override {
        if (!at.isValid()) return Qt::NoItemFlags;
        return at.column() == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

  private:
    QString Text(int col, int row) const {
        const std::string_view text = Cell(col, row);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    CellStore cells_;
    int rowCount_ = 1;
    int colCount_ = 1;
    QBrush fixedColour_;
};

namespace {

// Draws a cell as the classic grid does: its text left-aligned, 2 pixels in from the cell's
// left and top edges and clipped to the cell, never shortened with "…" nor wrapped.
class CellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const QString text = cell.text;
        cell.text.clear();
        const QWidget* view = cell.widget;
        (view != nullptr ? view->style() : QApplication::style())
            ->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
        DrawItemName(*painter, cell, TextArea(cell.rect), text);
    }

    // A cell too narrow for its text shows the whole text as a tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip) {
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        if (NameWidth(text, option.font) > TextArea(option.rect).width()) {
            QToolTip::showText(event->globalPos(), NameToolTip({text}), view, option.rect);
        } else {
            QToolTip::hideText();
        }
        return true;
    }

  private:
    static constexpr int kTextInset = 2;

    static QRect TextArea(const QRect& cell) { return cell.adjusted(kTextInset, kTextInset, 0, 0); }
};

}  // namespace

StringGrid::StringGrid(QWidget* parent)
    : QTableView(parent), cells_(new GridCells(this, palette())) {
    setModel(cells_);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setItemDelegate(new CellDelegate(this));
    // Tab and Shift+Tab leave the grid for the next and previous control; arrows move within.
    setTabKeyNavigation(false);

    QHeaderView* header = horizontalHeader();
    header->setMinimumSectionSize(1);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setTextElideMode(Qt::ElideNone);
    header->setFixedHeight(kRowHeight);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(kRowHeight);
    // The view connects these by name: a name undoes it.
    disconnect(rows, SIGNAL(sectionCountChanged(int, int)), this, SLOT(rowCountChanged(int, int)));
    connect(rows, &QHeaderView::sectionCountChanged, this, &StringGrid::RowsAdded);
}

void StringGrid::RowsAdded(int oldCount, int newCount) {
    if (newCount <= oldCount) {
        QTableView::rowCountChanged(oldCount, newCount);
        return;
    }
    if (!layoutDue_) {
        layoutDue_ = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
    // Every row is kRowHeight tall: the header would add up the heights of all rows above.
    const int top = oldCount * kRowHeight - verticalHeader()->offset();
    if (top < viewport()->height()) {
        viewport()->update(0, top, viewport()->width(), viewport()->height() - top);
    }
}

StringGrid::~StringGrid() = default;

std::string StringGrid::Cell(int col, int row) const {
    return std::string(cells_->Cell(col, row));
}

void StringGrid::SetCell(int col, int row, std::string_view text) {
    cells_->SetCell(col, row, text);
}

int StringGrid::RowCount() const {
    return cells_->RowCount();
}

void StringGrid::SetRowCount(int count) {
    cells_->SetRowCount(count);
    // Fewer rows are laid out by the view's own way, on its timer: at once here, so that a
    // scan that handles no events still paints what follows.
    executeDelayedItemsLayout();
}

int StringGrid::ColCount() const {
    return cells_->ColCount();
}

void StringGrid::SetColCount(int count) {
    cells_->SetColCount(count);
}

int StringGrid::ColWidth(int col) const {
    return columnWidth(col);
}

void StringGrid::SetColWidth(int col, int width) {
    setColumnWidth(col, width);
}

int StringGrid::DefaultColWidth() const {
    return horizontalHeader()->defaultSectionSize();
}

void StringGrid::SetDefaultColWidth(int width) {
    QHeaderView* header = horizontalHeader();
    header->setDefaultSectionSize(width);
    for (int col = 0; col < ColCount(); ++col) header->resizeSection(col, width);
}

void StringGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>& roles) {
    if (topLeft != bottomRight || !topLeft.isValid()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    const QRect cell(columnViewportPosition(topLeft.column()),
                     topLeft.row() * kRowHeight - verticalHeader()->offset(),
                     columnWidth(topLeft.column()), kRowHeight);
    if (cell.intersects(viewport()->rect())) viewport()->update(cell);
}

bool StringGrid::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest && layoutDue_) {
        layoutDue_ = false;
        updateGeometries();
    }
    return QTableView::event(event);
}

bool StringGrid::InFixedColumn(const QMouseEvent& event) const {
    const QPoint at = event.position().toPoint();
    return indexAt(at).column() == 0;
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
    if (!InFixedColumn(*event)) {
        QTableView::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
    if (InFixedColumn(*event)) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (InFixedColumn(*event)) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

QModelIndex StringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex to = QTableView::moveCursor(action, modifiers);
    if (!to.isValid() || to.column() != 0 || ColCount() < 2) return to;
    return model()->index(to.row(), 1);
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint();
    if (typed) {
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}
