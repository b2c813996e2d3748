// The scan in the export format of ncdu (version 1.2), so that `ncdu -f FILE` browses it: an
// array of the version, a metadata object and the tree, where a folder is an array of its own
// info object and its entries' and a file is its info object. Written as the scan goes and
// handed on a megabyte at a time, so that memory does not grow with the tree.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "ByteTotal.h"
#include "platform/SearchRec.h"

class NcduJsonWriter {
  public:
    // Gets each piece of the text in order; it may throw to end the scan.
    using Output = std::function<void(std::string_view text)>;

    // With `fileIdentities`, a file of several names carries its inode number and count of
    // names, so that ncdu counts its size once, as the scan counted it.
    NcduJsonWriter(Output output, bool fileIdentities);

    // The version, the metadata and the scanned folder, named by its host path.
    void Begin(std::string_view hostFolder, std::time_t timestamp);
    // A folder below the last one opened and not yet closed; `name` is the program's name of it.
    void OpenFolder(std::string_view name);
    // The folder last opened could not be listed, or is another volume's mount point that the
    // scan does not enter. Only before its first entry; a second mark of a kind is left out.
    void MarkUnreadable();
    void MarkOtherVolume();
    // Closes the folder open last; the scanned folder too.
    void CloseFolder();
    // A file of the folder open last, from its full search record.
    void File(const TSearchRec& file);
    // The sizes of the folder last opened, for one given by the sizes of everything below it
    // rather than by its entries. Only before its first entry.
    void FolderSizes(const ByteTotal& apparent, const ByteTotal& used);
    // Closes the folders still open, the scanned one among them, and the array, and hands on the
    // rest of the text.
    void Finish();

  private:
    // Begins the next entry of the folder open last; writes that folder's info object first
    // when it is still pending.
    void NextEntry();
    void WriteName(std::string_view name);
    // A file's number, or the sum of a tree's sizes.
    void WriteNumber(std::string_view key, std::uint64_t value);
    void WriteNumber(std::string_view key, const ByteTotal& value);
    void WriteKey(std::string_view key);
    // A size, held to what ncdu reads.
    void WriteSize(std::string_view key, const ByteTotal& value);
    void FlushWhenFull();

    Output output_;
    bool fileIdentities_;
    std::string text_;
    bool folderPending_ = false;  // its info object is open, so marks may follow
    bool unreadMarked_ = false;
    bool otherVolumeMarked_ = false;
    std::size_t open_ = 0;  // the folders opened and not yet closed
};
