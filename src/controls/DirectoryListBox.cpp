#include "DirectoryListBox.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <stdexcept>

#include "ApplicationServices.h"
#include "FolderListModel.h"
#include "IconWhenDrawn.h"
#include "NameDrawing.h"
#include "platform/FileSystem.h"
#include "platform/FindError.h"
#include "platform/NameCollator.h"

namespace {

constexpr int kLevelRole = FolderListModel::kLevelRole;
constexpr int kIndent = 10;

// Draws each entry indented by its level, at the list's item height, its name as the grid
// draws names (NameDrawing.h).
class EntryDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem entry = Laid(option, index);
        const QString text = entry.text;
        const QRect area = TextArea(entry);
        entry.text.clear();
        Style(entry).drawControl(QStyle::CE_ItemViewItem, &entry, painter, entry.widget);
        DrawItemName(*painter, entry, area, text);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The style's width, with the name as drawn instead of as the font would draw it.
        const QStyleOptionViewItem entry = Laid(option, index);
        const int width = QStyledItemDelegate::sizeHint(option, index).width() -
                          QFontMetrics(entry.font).horizontalAdvance(entry.text) +
                          NameWidth(entry.text, entry.font);
        return {width + kIndent * index.data(kLevelRole).toInt(), DirectoryListBox::kItemHeight};
    }

    // Whether the entry's name reaches beyond `visible`.
    bool Clipped(const QStyleOptionViewItem& option, const QModelIndex& index,
                 const QRect& visible) const {
        const QStyleOptionViewItem entry = Laid(option, index);
        const QRect area = TextArea(entry);
        return area.left() < visible.left() ||
               area.left() + NameWidth(entry.text, entry.font) > visible.right() + 1;
    }

  private:
    static const QStyle& Style(const QStyleOptionViewItem& entry) {
        return entry.widget != nullptr ? *entry.widget->style() : *QApplication::style();
    }
    static int TextMargin(const QStyleOptionViewItem& entry) {
        return Style(entry).pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, entry.widget) + 1;
    }
    QStyleOptionViewItem Laid(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        QStyleOptionViewItem entry(option);
        initStyleOption(&entry, index);
        entry.rect.setLeft(option.rect.left() + kIndent * index.data(kLevelRole).toInt());
        return entry;
    }
    // Where the style would draw the text: after the icon, inside its margins, one line
    // centred in the entry's height.
    static QRect TextArea(const QStyleOptionViewItem& entry) {
        const QRect box =
            Style(entry).subElementRect(QStyle::SE_ItemViewItemText, &entry, entry.widget);
        const int margin = TextMargin(entry);
        const int height = QFontMetrics(entry.font).height();
        return {box.left() + margin, box.top() + (box.height() - height) / 2,
                std::max(0, box.width() - 2 * margin), height};
    }
};

// Looking an icon up in the desktop's icon theme reads the theme's index; the style's own
// pictures are files to decode.
QIcon StyleIcon(QStyle& style, QStyle::StandardPixmap which) {
    return IconWhenDrawn([style = QPointer<QStyle>(&style), which] {
        return style ? style->standardIcon(which) : QIcon();
    });
}

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListView(parent),
      // The icons are made once, when the list is first drawn, and shared by every row: a
      // folder may hold many thousand sub-folders.
      rows_(new FolderListModel(StyleIcon(*style(), QStyle::SP_DirOpenIcon),
                                StyleIcon(*style(), QStyle::SP_DirIcon), this)) {
    setModel(rows_);
    setItemDelegate(new EntryDelegate(this));
    setUniformItemSizes(true);
    setIconSize(QSize(kItemHeight - 2, kItemHeight - 2));
    setSelectionMode(SingleSelection);
}

void DirectoryListBox::Bind(FileSystem& fs, const NameCollator& collator,
                            ApplicationServices& app) {
    fs_ = &fs;
    collator_ = &collator;
    // Enter belongs to the window's default button, so only a double-click opens a folder.
    connect(this, &QAbstractItemView::doubleClicked, this,
            app.Guard<const QModelIndex&>([this](const QModelIndex& at) { Open(at.row()); }));
}

std::string DirectoryListBox::Directory() const {
    return FormatDrivePath(Opened());
}

void DirectoryListBox::SetDirectory(const std::string& path) {
    const auto driveDirectory = [this](char letter) {
        const std::string remembered = fs_->DriveDirectory(letter);
        return ResolveDrivePath(remembered, DrivePath{letter, {}}, {})
            .value_or(DrivePath{letter, {}});
    };
    const auto target = ResolveDrivePath(path, Opened(), driveDirectory);
    if (!target) throw std::runtime_error("Invalid folder path: " + path);
    const std::string folder = FormatDrivePath(*target);
    const int code = fs_->SetCurrentDirectory(folder);
    if (code != kFindOk) {
        throw std::runtime_error("Cannot open " + folder + ": " + FindErrorText(code));
    }
    opened_ = *target;
    Show(*target);
}

std::string DirectoryListBox::EntryPath(int row) const {
    const FolderListModel::Row& entry = rows_->At(row);
    DrivePath path = Opened();
    // The rows down to the opened folder are its path; those below, its sub-folders.
    if (entry.Open) {
        path.Components.resize(static_cast<std::size_t>(entry.Level));
    } else {
        path.Components.push_back(entry.Name);
    }
    return FormatDrivePath(path);
}

int DirectoryListBox::Count() const {
    return rows_->Count();
}

int DirectoryListBox::CurrentRow() const {
    return currentIndex().row();
}

void DirectoryListBox::SetCurrentRow(int row) {
    setCurrentIndex(rows_->index(row));
}

QString DirectoryListBox::EntryText(int row) const {
    return rows_->data(rows_->index(row), Qt::DisplayRole).toString();
}

QRect DirectoryListBox::EntryRect(int row) const {
    return visualRect(rows_->index(row));
}

void DirectoryListBox::Open(int row) {
    if (row < 0 || row >= Count()) return;
    const std::string path = EntryPath(row);
    if (rows_->At(row).MountPoint) {
        if (const auto letter = fs_->DriveRootedAt(path)) {
            emit DriveRequested(*letter);
            return;
        }
    }
    SetDirectory(path);
}

DrivePath DirectoryListBox::Opened() const {
    if (opened_) return *opened_;
    const std::string working = fs_->CurrentDirectory();
    return ResolveDrivePath(working, DrivePath{}, {}).value_or(DrivePath{});
}

std::vector<std::pair<std::string, bool>> DirectoryListBox::SubFolders(
    const DrivePath& folder) const {
    std::string spec = FormatDrivePath(folder);
    if (!spec.ends_with('\\')) spec += '\\';
    spec += "*.*";
    std::vector<std::pair<std::string, bool>> found;
    TSearchRec rec;
    if (fs_->FindFirst(spec, faDirectory | faHidden | faSysFile, rec, SearchDetail::Kind) ==
        kFindOk) {
        const SearchScope scope(*fs_, rec);
        do {
            if ((rec.Attr & faDirectory) != 0 && rec.Name != "." && rec.Name != "..") {
                found.emplace_back(rec.Name, (rec.Attr & faReparsePoint) != 0);
            }
        } while (fs_->FindNext(rec) == kFindOk);
    }
    std::sort(found.begin(), found.end(), [this](const auto& a, const auto& b) {
        return collator_->Compare(a.first, b.first) < 0;
    });
    return found;
}

void DirectoryListBox::Show(const DrivePath& folder) {
    std::vector<std::pair<std::string, bool>> subFolders = SubFolders(folder);
    std::vector<FolderListModel::Row> rows;
    rows.reserve(1 + folder.Components.size() + subFolders.size());
    rows.push_back({FormatDrivePath(DrivePath{folder.Drive, {}}), 0, true, false});
    for (const std::string& name : folder.Components) {
        rows.push_back({name, static_cast<int>(rows.size()), true, false});
    }
    const int opened = static_cast<int>(rows.size()) - 1;
    const int level = opened + 1;
    for (auto& [name, mountPoint] : subFolders) {
        rows.push_back({std::move(name), level, false, mountPoint});
    }
    rows_->Reset(std::move(rows));
    SetCurrentRow(opened);
    scrollTo(currentIndex());
}

bool DirectoryListBox::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QListView::viewportEvent(event);
    const auto& help = static_cast<const QHelpEvent&>(*event);
    const QModelIndex at = indexAt(help.pos());
    const auto* delegate = static_cast<const EntryDelegate*>(itemDelegate());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(at);
    if (at.isValid() && delegate->Clipped(option, at, viewport()->rect())) {
        const QString path = QString::fromStdString(EntryPath(at.row()));
        const QString name = EntryText(at.row());
        // The whole name, and below it the whole path where that says more.
        const QStringList lines = name == path ? QStringList{name} : QStringList{name, path};
        QToolTip::showText(help.globalPos(), NameToolTip(lines), viewport(), option.rect);
    } else {
        QToolTip::hideText();
    }
    return true;
}
