#include "NestedFolderCounts.h"

#include <string_view>
#include <utility>

#include "platform/NameCollator.h"

namespace {

// The last component of a folder path that ends in "\", with that "\".
std::string_view LastName(const std::string& folder) {
    const std::size_t cut =
        folder.size() < 2 ? std::string::npos : folder.rfind('\\', folder.size() - 2);
    return std::string_view(folder).substr(cut == std::string::npos ? 0 : cut + 1);
}

std::int64_t Signed(std::size_t folders) {
    return static_cast<std::int64_t>(folders);
}

}  // namespace

bool NestedFolderCounts::Enter(const std::string& folder, int row) {
    rowToCount_ = row;
    if (open_.empty()) return false;

    // The parent's sub-folders as the count found them are in the scanner's order: those
    // before this one are gone, since the scan passed them by.
    OpenFolder& parent = open_.back();
    FolderTree* expected = parent.Below.get();
    const std::size_t end = expected != nullptr ? expected->SubFolders.size() : 0;
    const std::string_view name = LastName(folder);
    std::size_t gone = 0;
    while (parent.NextExpected < end &&
           collator_.Compare(expected->Name(parent.NextExpected), name) < 0) {
        gone += expected->SubFolders[parent.NextExpected++].Folders;
    }
    const bool known = parent.NextExpected < end && expected->Name(parent.NextExpected) == name;
    CountedFolder counted;
    if (known) {
        FolderTree::SubFolder& sub = expected->SubFolders[parent.NextExpected++];
        counted = {sub.Folders, std::move(sub.Below)};
    }
    if (gone != 0) Correct(-Signed(gone));
    if (!known) return false;
    Open(row, std::move(counted));
    return true;
}

void NestedFolderCounts::Counted(const std::string& folder) {
    // In pre-order the folders the walk has not left are those on the way to this one.
    const std::string_view name = LastName(folder);
    const std::size_t parentLength = folder.size() - name.size();
    while (!walking_.empty() && walking_.back().PathLength > parentLength) WalkLeft();
    if (!walking_.empty()) {
        CountedFolder& parent = walking_.back().Counted;
        if (!parent.Below) parent.Below = std::make_unique<FolderTree>();
        parent.Below->Add(name);
    }
    walking_.push_back({folder.size(), {}});
    ++entered_;
}

void NestedFolderCounts::WalkLeft() {
    CountedFolder left = std::move(walking_.back().Counted);
    walking_.pop_back();
    CountedFolder& parent = walking_.back().Counted;
    FolderTree::SubFolder& sub = parent.Below->SubFolders.back();
    sub.Folders = left.Folders;
    sub.Below = std::move(left.Below);
    parent.Folders += left.Folders;
}

void NestedFolderCounts::CountEnded() {
    while (walking_.size() > 1) WalkLeft();
    // A walk stopped before it entered the folder still leaves it counted once.
    CountedFolder counted;
    if (!walking_.empty()) counted = std::move(walking_.back().Counted);
    walking_.clear();
    Adopt(std::move(counted));
}

void NestedFolderCounts::CountEnded(CountedFolder counted) {
    entered_ += Signed(counted.Folders);
    Adopt(std::move(counted));
}

void NestedFolderCounts::Adopt(CountedFolder counted) {
    // The scan's open folders, whose rows are written, gain the new folder's sub-tree.
    Correct(Signed(counted.Folders));
    Open(rowToCount_, std::move(counted));
}

void NestedFolderCounts::Leave(bool complete) {
    // A scan whose folders were not counted (its handler of entered folders was replaced)
    // leaves folders this never saw.
    if (open_.empty()) return;
    const OpenFolder& folder = open_.back();
    if (complete && folder.Below) {
        std::size_t gone = 0;
        const auto& subFolders = folder.Below->SubFolders;
        for (std::size_t i = folder.NextExpected; i < subFolders.size(); ++i) {
            gone += subFolders[i].Folders;
        }
        if (gone != 0) Correct(-Signed(gone));
    }
    open_.pop_back();
}

void NestedFolderCounts::Clear() {
    walking_.clear();
    open_.clear();
    entered_ = 0;
}

void NestedFolderCounts::Open(int row, CountedFolder counted) {
    open_.push_back({row, Signed(counted.Folders), std::move(counted.Below), 0});
}

void NestedFolderCounts::Correct(std::int64_t delta) {
    for (OpenFolder& folder : open_) {
        folder.Count += delta;
        if (CountChanged) CountChanged(folder.Row, folder.Count);
    }
}
