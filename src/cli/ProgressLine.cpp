#include "ProgressLine.h"

#include <algorithm>

namespace {

constexpr auto kFrame = std::chrono::milliseconds(100);
// The clock is asked only every so many updates: an update comes with every entry.
constexpr unsigned kUpdatesPerClockRead = 16;
constexpr long double kBytesPerGB = 1024.0L * 1024000.0L;

bool IsLeadByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

std::size_t Characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), IsLeadByte));
}

// A name can hold characters a terminal acts on: DEL and the C1 controls (U+0080 to U+009F)
// become "?"; the name codec has already mapped the C0 controls to private-use characters.
std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0x7F) {
            out += '?';
        } else if (c == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80) {
            out += '?';
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The first `count` characters of `text`.
std::string FirstCharacters(const std::string& text, int count) {
    std::size_t at = 0;
    for (int kept = 0; at < text.size(); ++at) {
        if (IsLeadByte(text[at]) && kept++ == count) break;
    }
    return text.substr(0, at);
}

}  // namespace

std::string ShortenFromLeft(std::string_view text, int columns) {
    if (columns <= 0) return {};
    const std::size_t limit = static_cast<std::size_t>(columns);
    if (Characters(text) <= limit) return std::string(text);
    // Keep the last limit − 1 characters after an ellipsis.
    std::size_t keep = limit - 1;
    std::size_t at = text.size();
    while (at > 0 && keep > 0) {
        --at;
        if (IsLeadByte(text[at])) --keep;
    }
    while (at < text.size() && !IsLeadByte(text[at])) ++at;
    return "\xE2\x80\xA6" + std::string(text.substr(at));
}

ProgressLine::ProgressLine(ProgressTerminal& terminal, Separators separators, Clock clock)
    : terminal_(terminal), separators_(std::move(separators)), clock_(std::move(clock)) {}

void ProgressLine::Begin(std::optional<std::uint64_t> usedInodes) {
    usedInodes_ = usedInodes;
    if (usedInodes_ && *usedInodes_ == 0) usedInodes_.reset();
}

void ProgressLine::Update(const ScanFigures& figures) {
    folders_ = figures.Folders;
    files_ = figures.Files;
    bytes_ = figures.Bytes;
    if (++updates_ % kUpdatesPerClockRead != 1) return;
    const auto now = clock_();
    if (shownOnce_ && now - lastShown_ < kFrame) return;
    lastShown_ = now;
    shownOnce_ = true;
    folder_.assign(figures.Folder);
    Show(false);
}

void ProgressLine::Finish(bool clear) {
    if (clear) {
        Clear();
        return;
    }
    Show(true);
    terminal_.Write("\n");
}

void ProgressLine::Clear() {
    if (shownOnce_) terminal_.Write("\r\x1b[K");
    shownOnce_ = false;
}

std::optional<int> ProgressLine::Percent() const {
    if (!usedInodes_) return std::nullopt;
    return percent_;
}

void ProgressLine::Show(bool complete) {
    std::string line;
    if (usedInodes_) {
        // Every folder and file seen is an inode of the volume; hard links and files made
        // meanwhile can take the count past the volume's, so it stops at 99 until the end.
        const auto seen = static_cast<long double>(folders_ + files_);
        const int share = std::min(99, static_cast<int>(seen * 100 / *usedInodes_));
        percent_ = complete ? 100 : std::max(percent_, share);
        line += "[" +
                std::string(percent_ < 10    ? "  "
                            : percent_ < 100 ? " "
                                             : "") +
                std::to_string(percent_) + "%] ";
    }
    line += GroupedText(folders_, separators_) + " folders, " + GroupedText(files_, separators_) +
            " files, " + FixedText(bytes_.Value() / kBytesPerGB, 10, 2, separators_) + " GB";
    const int columns = terminal_.Columns();
    // The last column is left free: writing into it makes some terminals wrap.
    const int room = columns - 1 - static_cast<int>(Characters(line)) - 2;
    if (!complete && room > 0 && !folder_.empty()) {
        line += "  " + ShortenFromLeft(Printable(folder_), room);
    }
    if (static_cast<int>(Characters(line)) >= columns) line = FirstCharacters(line, columns - 1);
    terminal_.Write("\r" + line + "\x1b[K");
}
