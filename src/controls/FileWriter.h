// Writes a whole file in one go: the log file and the export. The interface lets tests inject
// a writer that fails; SaveFileWriter writes whole or not at all.
#pragma once

#include <string>
#include <string_view>

// The program's text files end every line, the last one too, with CR LF.
inline constexpr std::string_view kTextLineEnd = "\r\n";
inline void AppendTextLine(std::string& text, std::string_view line) {
    text.append(line).append(kTextLineEnd);
}

class FileWriter {
  public:
    virtual ~FileWriter() = default;
    // Creates or replaces `hostPath` with `bytes`. Throws std::runtime_error naming the path
    // when the file cannot be written.
    virtual void WriteWhole(const std::string& hostPath, std::string_view bytes) = 0;
};

// Writes beside the target and renames over it, so a failure leaves an older file as it was;
// where no file can be made beside it (a folder without write access), writes in place.
class SaveFileWriter : public FileWriter {
  public:
    void WriteWhole(const std::string& hostPath, std::string_view bytes) override;
};
