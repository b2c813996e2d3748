#include "StringListBox.h"

#include <QAbstractListModel>

// The lines behind the box, shown as a model.
class StringLines : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    void Add(std::string line) {
        const int row = static_cast<int>(lines_.size());
        beginInsertRows({}, row, row);
        lines_.push_back(std::move(line));
        endInsertRows();
    }
    void Clear() {
        beginResetModel();
        lines_.clear();
        endResetModel();
    }
    const std::vector<std::string>& Lines() const { return lines_; }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(lines_.size());
    }
    QVariant data(const QModelIndex& at, int role) const override {
        if (role != Qt::DisplayRole || !at.isValid()) return {};
        return QString::fromStdString(lines_[at.row()]);
    }

  private:
    std::vector<std::string> lines_;
};

StringListBox::StringListBox(QWidget* parent) : QListView(parent), lines_(new StringLines(this)) {
    setModel(lines_);
    setUniformItemSizes(true);
    setEditTriggers(NoEditTriggers);
}

StringListBox::~StringListBox() = default;

void StringListBox::Add(std::string line) {
    lines_->Add(std::move(line));
}

void StringListBox::Clear() {
    lines_->Clear();
}

int StringListBox::Count() const {
    return static_cast<int>(lines_->Lines().size());
}

const std::string& StringListBox::Line(int index) const {
    return lines_->Lines().at(index);
}

const std::vector<std::string>& StringListBox::Lines() const {
    return lines_->Lines();
}
