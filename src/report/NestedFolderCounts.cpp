#include "NestedFolderCounts.h"

#include <algorithm>
#include <cstddef>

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
    walkBegin_ = End();
    if (open_.empty()) return false;

    // The parent's sub-folders as the walk listed them are in the scanner's order: those
    // before this one are gone, since the scan passed them by.
    OpenFolder& parent = open_.back();
    const std::string_view name = LastName(folder);
    std::size_t gone = 0;
    while (parent.NextExpected < parent.EndExpected &&
           collator_.Compare(Name(parent.NextExpected), name) < 0) {
        const std::size_t folders = Walked(parent.NextExpected).Folders;
        parent.NextExpected += folders;
        gone += folders;
    }
    const std::size_t index = parent.NextExpected;
    const bool known = index < parent.EndExpected && Name(index) == name;
    if (known) parent.NextExpected += Walked(index).Folders;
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
        Walked(walking_.back().Index).Folders = End() - walking_.back().Index;
        walking_.pop_back();
    }
    walking_.push_back({End(), folder.size()});
    walked_.push_back({namesBase_ + names_.size(), name.size()});
    names_.append(name);
}

void NestedFolderCounts::CountEnded() {
    for (const Walking& folder : walking_) {
        Walked(folder.Index).Folders = End() - folder.Index;
    }
    walking_.clear();
    // A walk stopped before it entered the folder still leaves it counted once.
    if (End() == walkBegin_) {
        walked_.push_back({namesBase_ + names_.size(), 0});
    }
    // The scan's open folders, whose rows are written, gain the new folder's sub-tree.
    Correct(Signed(Walked(walkBegin_).Folders));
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
    // Finding what is still expected takes a look at every open folder: once for as many
    // folders left as are open, so a deep tree pays no more a folder than a flat one.
    if (++leftSinceDrop_ > open_.size()) DropPassed();
}

void NestedFolderCounts::Clear() {
    walked_.clear();
    names_.clear();
    walking_.clear();
    open_.clear();
    base_ = 0;
    namesBase_ = 0;
    leftSinceDrop_ = 0;
}

std::string_view NestedFolderCounts::Name(std::size_t index) const {
    const WalkedFolder& folder = Walked(index);
    return std::string_view(names_).substr(folder.NameBegin - namesBase_, folder.NameSize);
}

void NestedFolderCounts::Open(std::size_t index, int row) {
    const std::size_t folders = Walked(index).Folders;
    open_.push_back({row, Signed(folders), index + 1, index + folders});
}

void NestedFolderCounts::DropPassed() {
    leftSinceDrop_ = 0;
    std::size_t needed = End();
    for (const OpenFolder& folder : open_) needed = std::min(needed, folder.NextExpected);
    const std::size_t passed = needed - base_;
    // Only once at least half can go, so each folder is moved a bounded number of times.
    if (passed == 0 || 2 * passed < walked_.size()) return;
    const std::size_t namesPassed =
        (needed == End() ? namesBase_ + names_.size() : Walked(needed).NameBegin) - namesBase_;
    walked_.erase(walked_.begin(), walked_.begin() + static_cast<std::ptrdiff_t>(passed));
    walked_.shrink_to_fit();
    names_.erase(0, namesPassed);
    names_.shrink_to_fit();
    base_ = needed;
    namesBase_ += namesPassed;
}

void NestedFolderCounts::Correct(std::int64_t delta) {
    for (OpenFolder& folder : open_) {
        folder.Count += delta;
        if (CountChanged) CountChanged(folder.Row, folder.Count);
    }
}
