// The rows of the folder list: the opened folder's path from the drive's root down, then its
// sub-folders. Each row keeps only its name, its level and whether it is a mount point, so a
// folder of many sub-folders costs a name each, not a widget item.
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <string>
#include <vector>

class FolderListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    static constexpr int kLevelRole = Qt::UserRole;

    struct Row {
        std::string Name;  // the drive's root path for the first row
        int Level = 0;
        bool Open = false;  // on the way to the opened folder, the opened one included
        bool MountPoint = false;
    };

    FolderListModel(QIcon openIcon, QIcon closedIcon, QObject* parent);

    // Takes the rows in place of the old ones.
    void Reset(std::vector<Row> rows);
    const Row& At(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    int Count() const { return static_cast<int>(rows_.size()); }

    int rowCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    QIcon openIcon_;
    QIcon closedIcon_;
    std::vector<Row> rows_;
};
