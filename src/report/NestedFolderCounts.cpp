#include "NestedFolderCounts.h"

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
    walkBegin_ = walked_.size();
    if (open_.empty()) return false;

    // The parent's sub-folders as the walk listed them are in the scanner's order: those
    // before this one are gone, since the scan passed them by.
    OpenFolder& parent = open_.back();
    const std::string_view name = LastName(folder);
    std::size_t gone = 0;
    while (parent.NextExpected < parent.EndExpected &&
           collator_.Compare(Name(parent.NextExpected), name) < 0) {
        const std::size_t folders = walked_[parent.NextExpected].Folders;
        parent.NextExpected += folders;
        gone += folders;
    }
    const std::size_t index = parent.NextExpected;
    const bool known = index < parent.EndExpected && Name(index) == name;
    if (known) parent.NextExpected += walked_[index].Folders;
    if (gone != 0) Correct(-Signed(gone));
    if (!known) return false;
    Open(index, row);
    return true;
}

void NestedFolderCounts::Counted(const std::string& folder) {
    // In pre-order the folders the walk has not left are those on the way to this one.
    const std::string_view name = LastName(folder);
    const std::size_t parentLength = folder.size() - name.size();
    while (!walking_.empty() && walking_.back().PathLength > parentLength) {
        walked_[walking_.back().Index].Folders = walked_.size() - walking_.back().Index;
        walking_.pop_back();
    }
    walking_.push_back({walked_.size(), folder.size()});
    walked_.push_back({names_.size(), name.size()});
    names_.append(name);
}

void NestedFolderCounts::CountEnded() {
    for (const Walking& folder : walking_) {
        walked_[folder.Index].Folders = walked_.size() - folder.Index;
    }
    walking_.clear();
    // A walk stopped before it entered the folder still leaves it counted once.
    if (walked_.size() == walkBegin_) {
        walked_.push_back({names_.size(), 0});
    }
    // The scan's open folders, whose rows are written, gain the new folder's sub-tree.
    Correct(Signed(walked_[walkBegin_].Folders));
    Open(walkBegin_, rowToCount_);
}

void NestedFolderCounts::Leave(bool complete) {
    // A scan whose folders were not counted (its handler of entered folders was replaced)
    // leaves folders this never saw.
    if (open_.empty()) return;
    const OpenFolder& folder = open_.back();
    if (complete && folder.NextExpected != folder.EndExpected) {
        Correct(-Signed(folder.EndExpected - folder.NextExpected));
    }
    open_.pop_back();
}

void NestedFolderCounts::Clear() {
    walked_.clear();
    names_.clear();
    walking_.clear();
    open_.clear();
}

std::string_view NestedFolderCounts::Name(std::size_t index) const {
    return std::string_view(names_).substr(walked_[index].NameBegin, walked_[index].NameSize);
}

void NestedFolderCounts::Open(std::size_t index, int row) {
    const std::size_t folders = walked_[index].Folders;
    open_.push_back({row, Signed(folders), index + 1, index + folders});
}

void NestedFolderCounts::Correct(std::int64_t delta) {
    for (OpenFolder& folder : open_) {
        folder.Count += delta;
        if (CountChanged) CountChanged(folder.Row, folder.Count);
    }
}
