// The scan's file system, watched for the folders it cannot list: each is told once, so that a
// command can name it and say that its totals are short, where the window counts it as empty.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>

#include "platform/ForwardingFileSystem.h"

class UnreadFolders : public ForwardingFileSystem {
  public:
    // `unread` gets the drive path of each folder whose listing failed, and the code.
    UnreadFolders(FileSystem& files,
                  std::function<void(const std::string& folder, int code)> unread)
        : ForwardingFileSystem(files), unread_(std::move(unread)) {}

    int FindFirst(const std::string& spec, std::int32_t attr, TSearchRec& rec,
                  SearchDetail detail = SearchDetail::Full) override;
    bool FindFirstCollated(const std::string& spec, std::int32_t attr, const NameCollator& collator,
                           TSearchRec& rec, SearchDetail detail, int& code) override;

  private:
    // Tells the folder of a listing `spec` that failed with `code`; gives back `code`.
    int Watched(const std::string& spec, int code);

    std::function<void(const std::string& folder, int code)> unread_;
    std::unordered_set<std::string> told_;
};
