#include "FolderTree.h"

#include <utility>

FolderTree::~FolderTree() {
    std::vector<std::unique_ptr<FolderTree>> pending;
    const auto takeBelow = [&](FolderTree& tree) {
        for (SubFolder& sub : tree.SubFolders) {
            if (sub.Below) pending.push_back(std::move(sub.Below));
        }
    };
    takeBelow(*this);
    while (!pending.empty()) {
        const std::unique_ptr<FolderTree> tree = std::move(pending.back());
        pending.pop_back();
        takeBelow(*tree);
    }
}
