// Writes a whole file in one go: the log file and the export. The interface lets tests inject
// a writer that fails; SaveFileWriter writes whole or not at all.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/TextLine.h"

// A text held in pieces, which make the file one after the other.
using TextPieces = std::span<const std::string_view>;

class FileWriter {
  public:
    virtual ~FileWriter() = default;
    // Creates or replaces `hostPath` with `text`. Throws std::runtime_error naming the path
    // when the file cannot be written.
    void WriteWhole(const std::string& hostPath, TextPieces text) { Write(hostPath, text); }
    void WriteWhole(const std::string& hostPath, std::string_view text) {
        Write(hostPath, TextPieces(&text, 1));
    }

  protected:
    virtual void Write(const std::string& hostPath, TextPieces text) = 0;
};

// Writes beside the target and renames over it, so a failure leaves an older file as it was;
// where no file can be made beside it (a folder without write access), writes in place.
class SaveFileWriter : public FileWriter {
  protected:
    void Write(const std::string& hostPath, TextPieces text) override;
};
