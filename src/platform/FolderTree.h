// The folders of a tree as a folder-only tree scan enters them, counted: below each folder
// its sub-folders in the scan's order, each with the number of folders of its own sub-tree.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FolderTree {
  public:
    FolderTree() = default;
    // A chain of folders thousands deep goes level by level, not by recursion.
    ~FolderTree();
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;

    struct SubFolder {
        std::size_t NameEnd = 0;            // in Names, where its name ends
        std::size_t Folders = 1;            // in its sub-tree, itself included
        std::unique_ptr<FolderTree> Below;  // nullptr when it holds no folder
    };

    // The names one after another, each with its trailing "\".
    std::string Names;
    std::vector<SubFolder> SubFolders;

    std::string_view Name(std::size_t index) const {
        const std::size_t begin = index == 0 ? 0 : SubFolders[index - 1].NameEnd;
        return std::string_view(Names).substr(begin, SubFolders[index].NameEnd - begin);
    }
    // Adds the next sub-folder, named `name` with its "\", counted as one folder so far.
    void Add(std::string_view name) {
        Names.append(name);
        SubFolders.push_back({Names.size(), 1, nullptr});
    }
};

// One folder counted: the folders of its sub-tree, itself included, and those below it.
struct CountedFolder {
    std::size_t Folders = 1;
    std::unique_ptr<FolderTree> Below;
};
