// TFtw walks a folder tree depth-first and hands every entry, in the order of the directory
// search, to one callback, whose result decides whether the folder's listing goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/SearchRec.h"

class FileSystem;

using Action = bool;
// Called with the folder that holds the entry (no trailing "\") and a copy of its record.
using TOnProcess_File = std::function<Action(const std::string& Path, const TSearchRec& Info)>;

class EFtwException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TFtw {
  public:
    explicit TFtw(FileSystem& fs);

    TOnProcess_File OnProcessFile;
    bool Recursive = true;
    std::string StartPath = "c:\\";
    std::string Filter = "*.*";
    std::int32_t Attributes = 63;

    // Runs the whole walk; true whenever it returns. Throws EFtwException without a callback.
    bool Walk();

  private:
    class OpenSearches;

    // Walks the tree below `Dir`: every entry to `Callback`, each sub-folder entered when
    // `Recursive`, all searches made with `Mask`.
    void WalkDirectory(std::string Dir, std::int32_t Mask, const TOnProcess_File& Callback,
                       bool Recursive);
    // Begins the search of the folder `Dir` names, less one trailing "\", which `Dir` then
    // holds. True when the search yields an entry: it then joins `open`.
    bool BeginFolder(std::string& Dir, std::int32_t Mask, OpenSearches& open);

    FileSystem& fs_;
    std::string FSearchPattern;
};
