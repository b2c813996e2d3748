#include "StringListBox.h"

#include <QAbstractListModel>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/FileWriter.h"

namespace {

constexpr std::size_t kChunkBytes = std::size_t{256} << 10;
// Every so many spilled lines the spill keeps where one begins, to read lines back by index.
constexpr std::size_t kLinesPerMark = 1024;

// Lines that were moved out of memory into a file, in order, each with its line end.
struct Spill {
    FileWriter* Writer = nullptr;
    std::string HostPath;                 // the file the spill is begun for
    std::unique_ptr<TemporaryFile> File;  // none before the first spill
    PendingFile* Pending = nullptr;       // File, while it may still become HostPath
    std::uint64_t Bytes = 0;
    std::size_t Lines = 0;
    std::vector<std::uint64_t> Marks;  // where lines 0, kLinesPerMark, 2 kLinesPerMark... begin
    bool Unavailable = false;          // no file could be had: the lines stay in memory
    bool Broken = false;               // a spill failed part-way: the file misses lines

    void Open() {
        try {
            std::unique_ptr<PendingFile> pending = Writer->Begin(HostPath, FileTarget::OwnName);
            Pending = pending.get();
            File = std::move(pending);
        } catch (const WriteError&) {
            try {
                File = Writer->Scratch();
            } catch (const WriteError&) {
                Unavailable = true;
            }
        }
    }
    // The line `index` (below Lines), read back from the file: lines hold no line end, so the
    // next CR LF ends each.
    std::string Line(std::size_t index) const {
        std::uint64_t offset = Marks[index / kLinesPerMark];
        std::size_t skip = index % kLinesPerMark;
        std::string line;
        std::size_t searched = 0;  // bytes of `line` known to hold no line end
        char buffer[4096];
        for (;;) {
            const std::size_t got = File->ReadAt(offset, buffer);
            if (got == 0) throw std::runtime_error("the spilled lines end early");
            offset += got;
            line.append(buffer, got);
            for (std::size_t end; (end = line.find(kTextLineEnd, searched)) != std::string::npos;) {
                if (skip == 0) {
                    line.resize(end);
                    return line;
                }
                --skip;
                line.erase(0, end + kTextLineEnd.size());
                searched = 0;
            }
            searched = line.empty() ? 0 : line.size() - 1;  // a CR may end this part
        }
    }
};

}  // namespace

// The lines behind the box, shown as a model: the text in chunks of a quarter megabyte, each
// holding whole lines, and where each line starts, a few bytes a line beyond its own. A text
// in chunks grows without ever being copied whole. Past kMemoryBytes the chunks go into the
// spill. The model tells its view of new lines only while the box is shown, so a hidden box
// takes a line at the cost of storing it.
class StringLines : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    void SpillTowards(FileWriter& writer, std::string hostPath) {
        spill_.Writer = &writer;
        spill_.HostPath = std::move(hostPath);
    }

    void Add(std::string_view line) {
        const std::size_t size = line.size() + kTextLineEnd.size();
        if (chunks_.empty() || chunks_.back().capacity() - chunks_.back().size() < size) {
            if (memoryBytes_ >= StringListBox::kMemoryBytes) SpillChunks();
            chunks_.emplace_back().reserve(std::max(kChunkBytes, size));
        }
        std::string& chunk = chunks_.back();
        starts_.push_back({static_cast<std::uint32_t>(chunks_.size() - 1),
                           static_cast<std::uint32_t>(chunk.size())});
        AppendTextLine(chunk, line);
        memoryBytes_ += size;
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
        memoryBytes_ = 0;
        Spill fresh;  // the old spill's file goes with it
        fresh.Writer = spill_.Writer;
        fresh.HostPath = std::move(spill_.HostPath);
        spill_ = std::move(fresh);
        announced_ = 0;
        endResetModel();
    }
    int Count() const { return static_cast<int>(spill_.Lines + starts_.size()); }
    std::string Line(std::size_t index) const {
        if (index < spill_.Lines) return spill_.Line(index);
        index -= spill_.Lines;
        if (index >= starts_.size()) throw std::out_of_range("no such line");
        const LineStart start = starts_[index];
        const std::string& chunk = chunks_[start.Chunk];
        const std::size_t end =
            index + 1 < starts_.size() && starts_[index + 1].Chunk == start.Chunk
                ? starts_[index + 1].Offset
                : chunk.size();
        return chunk.substr(start.Offset, end - start.Offset - kTextLineEnd.size());
    }
    void SaveToFile(FileWriter& writer, const std::string& hostPath) {
        if (spill_.Broken) throw WriteError(spill_.HostPath, "Not every line could be kept");
        if (spill_.Pending != nullptr && spill_.Writer == &writer && spill_.HostPath == hostPath) {
            // The spill becomes the file; it holds the same lines as before, and more.
            PendingFile& file = *std::exchange(spill_.Pending, nullptr);
            for (const std::string& chunk : chunks_) file.Append(chunk);
            file.Commit();
            return;
        }
        const std::unique_ptr<PendingFile> file = writer.Begin(hostPath, FileTarget::OwnName);
        std::vector<char> buffer(spill_.Bytes > 0 ? kChunkBytes : 0);
        for (std::uint64_t at = 0; at < spill_.Bytes;) {
            const std::size_t part = std::min<std::uint64_t>(buffer.size(), spill_.Bytes - at);
            const std::size_t got = spill_.File->ReadAt(at, std::span(buffer).first(part));
            if (got == 0) throw std::runtime_error("the spilled lines end early");
            file->Append(std::string_view(buffer.data(), got));
            at += got;
        }
        for (const std::string& chunk : chunks_) file->Append(chunk);
        file->Commit();
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : announced_;
    }
    QVariant data(const QModelIndex& at, int role) const override {
        if (role != Qt::DisplayRole || !at.isValid()) return {};
        const std::string line = Line(static_cast<std::size_t>(at.row()));
        return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    }

  private:
    struct LineStart {
        std::uint32_t Chunk;
        std::uint32_t Offset;
    };

    // Moves every chunk in memory to the end of the spill.
    void SpillChunks() {
        if (spill_.Writer == nullptr || spill_.Unavailable) return;
        if (spill_.File == nullptr) spill_.Open();
        if (spill_.File == nullptr) return;
        std::vector<std::uint64_t> chunkAt;  // where each chunk will begin in the spill
        std::uint64_t at = spill_.Bytes;
        for (const std::string& chunk : chunks_) {
            chunkAt.push_back(at);
            at += chunk.size();
        }
        spill_.Broken = true;  // until every chunk is in
        for (const std::string& chunk : chunks_) spill_.File->Append(chunk);
        spill_.Broken = false;
        for (std::size_t i = 0; i < starts_.size(); ++i) {
            if ((spill_.Lines + i) % kLinesPerMark == 0) {
                spill_.Marks.push_back(chunkAt[starts_[i].Chunk] + starts_[i].Offset);
            }
        }
        spill_.Bytes = at;
        spill_.Lines += starts_.size();
        chunks_.clear();
        starts_.clear();
        memoryBytes_ = 0;
    }

    std::vector<std::string> chunks_;
    std::vector<LineStart> starts_;
    std::size_t memoryBytes_ = 0;
    Spill spill_;
    int announced_ = 0;
};

StringListBox::StringListBox(QWidget* parent) : QListView(parent), lines_(new StringLines(this)) {
    setModel(lines_);
    setUniformItemSizes(true);
    setEditTriggers(NoEditTriggers);
}

StringListBox::~StringListBox() = default;

void StringListBox::SpillTowards(FileWriter& writer, std::string hostPath) {
    lines_->SpillTowards(writer, std::move(hostPath));
}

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

std::string StringListBox::Line(int index) const {
    return lines_->Line(static_cast<std::size_t>(index));
}

void StringListBox::SaveToFile(FileWriter& writer, const std::string& hostPath) {
    lines_->SaveToFile(writer, hostPath);
}

void StringListBox::showEvent(QShowEvent* event) {
    lines_->Announce();
    QListView::showEvent(event);
}
