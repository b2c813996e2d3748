// A writer of files in memory for tests: what is committed, by path; paths that cannot be
// written; and how many files are begun and still open.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "platform/FileWriter.h"

// Keeps written files by path, each once it is committed; a path in Failing cannot be
// written. Scratch files keep their bytes in memory too.
class MemoryWriter : public FileWriter {
  public:
    std::map<std::string, std::string> Files;
    std::set<std::string> Failing;
    int Begun = 0;      // files begun, committed or not
    int Scratches = 0;  // scratch files made
    int Open = 0;       // files begun or scratch files made that are not yet released

    std::unique_ptr<PendingFile> Begin(const std::string& hostPath, FileTarget) override {
        if (Failing.contains(hostPath)) throw WriteError(hostPath, "Access is denied");
        ++Begun;
        return std::make_unique<MemoryFile>(*this, hostPath);
    }
    std::unique_ptr<TemporaryFile> Scratch() override {
        ++Scratches;
        return std::make_unique<MemoryFile>(*this, "");
    }

  private:
    class MemoryFile : public PendingFile {
      public:
        MemoryFile(MemoryWriter& writer, std::string path)
            : writer_(writer), path_(std::move(path)) {
            ++writer_.Open;
        }
        ~MemoryFile() override { --writer_.Open; }
        void Append(std::string_view bytes) override { bytes_ += bytes; }
        std::size_t ReadAt(std::uint64_t offset, std::span<char> into) override {
            return offset >= bytes_.size() ? 0 : bytes_.copy(into.data(), into.size(), offset);
        }
        void Commit() override {
            if (writer_.Failing.contains(path_)) throw WriteError(path_, "Access is denied");
            writer_.Files[path_] = bytes_;
        }

      private:
        MemoryWriter& writer_;
        std::string path_;
        std::string bytes_;
    };
};
