#include "UnreadFolders.h"

#include "platform/DrivePath.h"
#include "platform/FindError.h"
#include "platform/NameMatch.h"

int UnreadFolders::FindFirst(const std::string& spec, std::int32_t attr, TSearchRec& rec,
                             SearchDetail detail) {
    return Watched(spec, ForwardingFileSystem::FindFirst(spec, attr, rec, detail));
}

bool UnreadFolders::FindFirstCollated(const std::string& spec, std::int32_t attr,
                                      const NameCollator& collator, TSearchRec& rec,
                                      SearchDetail detail, int& code) {
    if (!Inner().FindFirstCollated(spec, attr, collator, rec, detail, code)) return false;
    code = Watched(spec, code);
    return true;
}

int UnreadFolders::Watched(const std::string& spec, int code) {
    if (code == kFindOk || code == kErrorFileNotFound || code == kErrorNoMoreFiles) return code;
    // Only a listing says that a folder cannot be read; a file looked up by its name may have
    // gone since its folder was listed.
    const SplitSpecification split = SplitSpec(spec);
    if (!HasWildcard(split.Pattern)) return code;
    std::string folder(split.Folder);
    if (folder.size() > 3 && folder.ends_with('\\')) folder.pop_back();
    if (told_.insert(folder).second) unread_(folder, code);
    return code;
}
