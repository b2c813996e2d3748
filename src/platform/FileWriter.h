// Writes the program's files (the log, the export, a command's report) whole or not at all:
// the bytes go to a temporary file beside the target, which takes the target's name only once
// it is complete and on the disk. The interface lets tests put a writer of their own in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "TextLine.h"

// A text held in pieces, which make the file one after the other.
using TextPieces = std::span<const std::string_view>;

// What the name given to the writer stands for.
enum class FileTarget {
    // A file the program names itself (the log): a link at the name is replaced as a name,
    // and whatever it leads to stays as it is. Its folder is no link, and is refused when it
    // is another user's or others may write in it.
    OwnName,
    // A file the user chose: a link at the name is followed to its final target, which is
    // replaced in its own folder; a link that leads nowhere is refused.
    Chosen,
    // As Chosen, but a device, FIFO or socket at the end is written to directly, as a
    // command's output may be (/dev/null, /dev/stdout, a pipe); no temporary file is made.
    ChosenOrStream,
};

// A file refused, or one that could not be made or written: the text names the path and the
// reason, e.g. "Cannot write the file /a/results.txt: Access is denied".
class WriteError : public std::runtime_error {
  public:
    WriteError(const std::string& path, const std::string& reason)
        : std::runtime_error("Cannot write the file " + path + ": " + reason),
          path_(path),
          reason_(reason) {}
    // The same error, naming the file as the user knows it (a drive path) instead.
    WriteError Naming(const std::string& path) const { return WriteError(path, reason_); }

    // The two parts of the text, for a message of another form (the command line's): the
    // file as named, its host path unless Naming renamed it.
    const std::string& HostPath() const { return path_; }
    const std::string& Reason() const { return reason_; }

  private:
    std::string path_;
    std::string reason_;
};

// Bytes written to a file that has no name yet; released, it leaves nothing behind.
class TemporaryFile {
  public:
    virtual ~TemporaryFile() = default;
    // Throws WriteError.
    virtual void Append(std::string_view bytes) = 0;
    // Reads back up to `into.size()` of the bytes appended, from `offset`; gives the count
    // read. Throws WriteError; a stream cannot be read back.
    virtual std::size_t ReadAt(std::uint64_t offset, std::span<char> into) = 0;
};

// Which file a pending file writes: two names of one file (a link, a hard link) give the same.
struct FileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;  // the file's; for a file not made yet, its folder's
    std::string Name;         // for a file not made yet, its name in that folder
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// A temporary file that becomes its target at Commit, whole; until then, and if Commit fails,
// the target stays byte for byte as it was.
class PendingFile : public TemporaryFile {
  public:
    // Syncs the bytes and gives them the mode (and where allowed the owner and group) of the
    // file they replace, so that only the rename is left for Commit; nothing is appended after
    // it. Throws WriteError. A file written directly has nothing to prepare.
    virtual void Prepare() {}
    // Prepares the file if it is not yet, and puts it in the target's place. Throws
    // WriteError. Once only.
    virtual void Commit() = 0;
    // The file written; none for a character device (/dev/null, a terminal), which any number
    // of writers share, nor for a file that is not the host's.
    virtual std::optional<FileIdentity> Identity() const { return std::nullopt; }
};

class FileWriter {
  public:
    virtual ~FileWriter() = default;

    // Begins a file for `hostPath` (the host's bytes; a relative path starts at the process's
    // working folder of the moment, which a scan changes). Throws WriteError when the target is
    // refused (read-only or not writable for this user, a folder, a device, a link that leads
    // nowhere) or when no temporary file can be made beside it.
    virtual std::unique_ptr<PendingFile> Begin(const std::string& hostPath, FileTarget target) = 0;
    // A file of no name in the host's folder for temporary files, for bytes that are copied
    // into a pending file later. Throws WriteError.
    virtual std::unique_ptr<TemporaryFile> Scratch() = 0;

    // Creates or replaces `hostPath` with `text`, whole or not at all.
    void WriteWhole(const std::string& hostPath, FileTarget target, TextPieces text) {
        const std::unique_ptr<PendingFile> file = Begin(hostPath, target);
        for (const std::string_view piece : text) file->Append(piece);
        file->Commit();
    }
    void WriteWhole(const std::string& hostPath, FileTarget target, std::string_view text) {
        WriteWhole(hostPath, target, TextPieces(&text, 1));
    }
};
