#include "StringListBox.h"

#include <QAbstractListModel>
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "FileWriter.h"

// The lines behind the box, shown as a model: the text in chunks of about a megabyte, each
// holding whole lines, and where each line starts, a few bytes a line beyond its own. A text
// in chunks grows without ever being copied whole. The model tells its view of new lines only
// while the box is shown, so a hidden box takes a line at the cost of storing it.
class StringLines : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    void Add(std::string_view line) {
        const std::size_t size = line.size() + kTextLineEnd.size();
        if (chunks_.empty() || chunks_.back().capacity() - chunks_.back().size() < size) {
            chunks_.emplace_back().reserve(std::max(kChunkBytes, size));
        }
        std::string& chunk = chunks_.back();
        starts_.push_back({static_cast<std::uint32_t>(chunks_.size() - 1),
                           static_cast<std::uint32_t>(chunk.size())});
        AppendTextLine(chunk, line);
    }
    // Tells the view of the lines added since it last heard.
    void Announce() {
        const int count = Count();
        if (announced_ == count) return;
        beginInsertRows({}, announced_, count - 1);
        announced_ = count;
        endInsertRows();
    }
    void Clear() {
        beginResetModel();
        chunks_.clear();
        starts_.clear();
        announced_ = 0;
        endResetModel();
    }
    int Count() const { return static_cast<int>(starts_.size()); }
    std::string_view Line(std::size_t index) const {
        if (index >= starts_.size()) throw std::out_of_range("no such line");
        const LineStart start = starts_[index];
        const std::string& chunk = chunks_[start.Chunk];
        const std::size_t end =
            index + 1 < starts_.size() && starts_[index + 1].Chunk == start.Chunk
                ? starts_[index + 1].Offset
                : chunk.size();
        return std::string_view(chunk).substr(start.Offset,
                                              end - start.Offset - kTextLineEnd.size());
    }
    std::vector<std::string_view> Text() const { return {chunks_.begin(), chunks_.end()}; }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : announced_;
    }
    QVariant data(const QModelIndex& at, int role) const override {
        if (role != Qt::DisplayRole || !at.isValid()) return {};
        const std::string_view line = Line(static_cast<std::size_t>(at.row()));
        return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    }

  private:
    static constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

    struct LineStart {
        std::uint32_t Chunk;
        std::uint32_t Offset;
    };

    std::vector<std::string> chunks_;
    std::vector<LineStart> starts_;
    int announced_ = 0;
};

StringListBox::StringListBox(QWidget* parent) : QListView(parent), lines_(new StringLines(this)) {
    setModel(lines_);
    setUniformItemSizes(true);
    setEditTriggers(NoEditTriggers);
}

StringListBox::~StringListBox() = default;

void StringListBox::Add(std::string_view line) {
    lines_->Add(line);
    if (isVisible()) lines_->Announce();
}

void StringListBox::Clear() {
    lines_->Clear();
}

int StringListBox::Count() const {
    return lines_->Count();
}

std::string_view StringListBox::Line(int index) const {
    return lines_->Line(static_cast<std::size_t>(index));
}

std::vector<std::string_view> StringListBox::Text() const {
    return lines_->Text();
}

void StringListBox::showEvent(QShowEvent* event) {
    lines_->Announce();
    QListView::showEvent(event);
}
