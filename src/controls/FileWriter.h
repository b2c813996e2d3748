// Writes a whole file in one go: the log file and the export. The interface lets tests inject
// a writer that fails; SaveFileWriter writes whole or not at all.
#pragma once

#include <string>

class FileWriter {
  public:
    virtual ~FileWriter() = default;
    // Creates or replaces `hostPath` with `bytes`. Throws std::runtime_error naming the path
    // when the file cannot be written.
    virtual void WriteWhole(const std::string& hostPath, const std::string& bytes) = 0;
};

// Writes beside the target and renames over it, so a failure leaves an older file as it was;
// where no file can be made beside it (a folder without write access), writes in place.
class SaveFileWriter : public FileWriter {
  public:
    void WriteWhole(const std::string& hostPath, const std::string& bytes) override;
};
