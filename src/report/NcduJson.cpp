#include "NcduJson.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/NameCodec.h"

namespace {

constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

// A string of JSON: a quote, a backslash, a control character and DEL (which ncdu refuses raw)
// escaped; every other byte as it is, those that are not UTF-8 too, which ncdu reads back as the
// same bytes.
void AppendString(std::string& text, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    text += '"';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            text += "\\u00";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        } else {
            text += c;
        }
    }
    text += '"';
}

// A link, a device, a FIFO or a socket: ncdu's "notreg".
bool IsSpecial(const TSearchRec& file) {
    return (file.Attr & (faReparsePoint | faSysFile)) != 0;
}

}  // namespace

NcduJsonWriter::NcduJsonWriter(Output output, bool fileIdentities)
    : output_(std::move(output)), fileIdentities_(fileIdentities) {}

void NcduJsonWriter::Begin(std::string_view hostFolder, std::time_t timestamp) {
    text_ += "[1,2,{\"progname\":\"brackenfell\",\"timestamp\":";
    text_ += std::to_string(timestamp);
    text_ += "},\n[{\"name\":";
    AppendString(text_, hostFolder);
    folderPending_ = true;
    unreadMarked_ = otherVolumeMarked_ = false;
    open_ = 1;
}

void NcduJsonWriter::OpenFolder(std::string_view name) {
    NextEntry();
    text_ += "[{\"name\":";
    WriteName(name);
    folderPending_ = true;
    unreadMarked_ = otherVolumeMarked_ = false;
    ++open_;
}

void NcduJsonWriter::MarkUnreadable() {
    if (folderPending_ && !std::exchange(unreadMarked_, true)) text_ += ",\"read_error\":true";
}

void NcduJsonWriter::MarkOtherVolume() {
    if (folderPending_ && !std::exchange(otherVolumeMarked_, true)) {
        text_ += ",\"excluded\":\"otherfs\"";
    }
}

void NcduJsonWriter::CloseFolder() {
    if (open_ == 0) return;
    if (std::exchange(folderPending_, false)) text_ += '}';
    text_ += ']';
    --open_;
    FlushWhenFull();
}

void NcduJsonWriter::File(const TSearchRec& file) {
    NextEntry();
    text_ += "{\"name\":";
    WriteName(file.Name);
    WriteNumber("asize", static_cast<std::uint64_t>(std::max<std::int64_t>(file.Size, 0)));
    WriteSize("dsize", file.Usage.Allocated);
    if (fileIdentities_ && file.Usage.Links > 1) {
        WriteNumber("ino", file.Usage.Inode);
        WriteNumber("nlink", file.Usage.Links);
        text_ += ",\"hlnkc\":true";
    }
    if (IsSpecial(file)) text_ += ",\"notreg\":true";
    text_ += '}';
    FlushWhenFull();
}

void NcduJsonWriter::FolderSizes(const ByteTotal& apparent, const ByteTotal& used) {
    if (!folderPending_) return;
    WriteSize("asize", apparent);
    WriteSize("dsize", used);
}

void NcduJsonWriter::Finish() {
    while (open_ > 0) CloseFolder();
    text_ += "]\n";
    output_(text_);
    text_.clear();
}

void NcduJsonWriter::NextEntry() {
    if (std::exchange(folderPending_, false)) text_ += '}';
    text_ += ",\n";
}

void NcduJsonWriter::WriteName(std::string_view name) {
    AppendString(text_, EncodeName(name));
}

// Zero is what a missing number means, so it is left out, as ncdu leaves it out.
void NcduJsonWriter::WriteNumber(std::string_view key, std::uint64_t value) {
    if (value == 0) return;
    WriteKey(key);
    char digits[20];
    text_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void NcduJsonWriter::WriteNumber(std::string_view key, const ByteTotal& value) {
    if (value == ByteTotal{}) return;
    WriteKey(key);
    text_ += value.Digits();
}

void NcduJsonWriter::WriteKey(std::string_view key) {
    text_ += ",\"";
    text_ += key;
    text_ += "\":";
}

// ncdu reads a size as a signed 64-bit number and stops at a larger one, the rest of the file
// unread: a size past it (a folder's sum) is written as the most it reads.
void NcduJsonWriter::WriteSize(std::string_view key, const ByteTotal& value) {
    WriteNumber(key, ByteTotal(value.Saturated()));
}

void NcduJsonWriter::FlushWhenFull() {
    if (text_.size() < kFlushBytes) return;
    output_(text_);
    text_.clear();
}
