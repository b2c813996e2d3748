#include "DirectoryListBox.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <stdexcept>

#include "ApplicationServices.h"
#include "NameDrawing.h"
#include "platform/FileSystem.h"
#include "platform/FindError.h"
#include "platform/NameCollator.h"

namespace {

constexpr int kLevelRole = Qt::UserRole;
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

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListWidget(parent),
      openIcon_(style()->standardIcon(QStyle::SP_DirOpenIcon)),
      closedIcon_(style()->standardIcon(QStyle::SP_DirIcon)) {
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
    return FormatDrivePath(entries_.at(row).Path);
}

void DirectoryListBox::Open(int row) {
    if (row < 0 || row >= static_cast<int>(entries_.size())) return;
    const Entry entry = entries_[row];
    if (entry.MountPoint) {
        if (const auto letter = fs_->DriveRootedAt(FormatDrivePath(entry.Path))) {
            emit DriveRequested(*letter);
            return;
        }
    }
    SetDirectory(FormatDrivePath(entry.Path));
}

DrivePath DirectoryListBox::Opened() const {
    if (opened_) return *opened_;
    const std::string working = fs_->CurrentDirectory();
    return ResolveDrivePath(working, DrivePath{}, {}).value_or(DrivePath{});
}

std::vector<DirectoryListBox::Entry> DirectoryListBox::SubFolders(const DrivePath& folder) const {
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
    std::vector<Entry> entries;
    entries.reserve(found.size());
    for (auto& [name, mountPoint] : found) {
        DrivePath path = folder;
        path.Components.push_back(std::move(name));
        entries.push_back({std::move(path), mountPoint});
    }
    return entries;
}

void DirectoryListBox::Show(const DrivePath& folder) {
    std::vector<Entry> subFolders = SubFolders(folder);
    clear();
    entries_.clear();
    DrivePath step{folder.Drive, {}};
    AddEntry(Text(FormatDrivePath(step)), 0, true, {step, false});
    for (const std::string& name : folder.Components) {
        step.Components.push_back(name);
        AddEntry(Text(name), static_cast<int>(step.Components.size()), true, {step, false});
    }
    setCurrentRow(count() - 1);
    const int level = static_cast<int>(folder.Components.size()) + 1;
    for (Entry& entry : subFolders) {
        const QString name = Text(entry.Path.Components.back());
        AddEntry(name, level, false, std::move(entry));
    }
    scrollToItem(currentItem());
}

void DirectoryListBox::AddEntry(const QString& text, int level, bool open, Entry entry) {
    // Made whole before it joins the list: an item made inside the list, or changed there, is
    // looked up in it, which made a folder of many sub-folders cost their square.
    auto* item = new QListWidgetItem(open ? openIcon_ : closedIcon_, text);
    item->setData(kLevelRole, level);
    addItem(item);
    entries_.push_back(std::move(entry));
}

bool DirectoryListBox::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QListWidget::viewportEvent(event);
    const auto& help = static_cast<const QHelpEvent&>(*event);
    const QModelIndex at = indexAt(help.pos());
    const auto* delegate = static_cast<const EntryDelegate*>(itemDelegate());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(at);
    if (at.isValid() && delegate->Clipped(option, at, viewport()->rect())) {
        const QString path = Text(EntryPath(at.row()));
        const QString name = at.data(Qt::DisplayRole).toString();
        // The whole name, and below it the whole path where that says more.
        const QStringList lines = name == path ? QStringList{name} : QStringList{name, path};
        QToolTip::showText(help.globalPos(), NameToolTip(lines), viewport(), option.rect);
    } else {
        QToolTip::hideText();
    }
    return true;
}
