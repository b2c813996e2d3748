#include "FolderListModel.h"

#include <utility>

FolderListModel::FolderListModel(QIcon openIcon, QIcon closedIcon, QObject* parent)
    : QAbstractListModel(parent),
      openIcon_(std::move(openIcon)),
      closedIcon_(std::move(closedIcon)) {}

void FolderListModel::Reset(std::vector<Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int FolderListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count()) return {};
    const Row& row = At(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(row.Name);
        case Qt::DecorationRole:
            return row.Open ? openIcon_ : closedIcon_;
        case kLevelRole:
            return row.Level;
        default:
            return {};
    }
}
