#include "DiskAccount.h"

#include "HostText.h"

namespace {

std::string Counted(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string DiskAccountLine(const DiskAccount& account) {
    // Negative where the tree changed under the scan, or its files share blocks (reflinks).
    ByteTotal rest = static_cast<std::int64_t>(account.Used);
    rest -= account.Files;
    rest -= account.Folders;
    std::string why;
    const auto add = [&why](const std::string& part) {
        why += why.empty() ? " (" : "; ";
        why += part;
    };
    if (!account.Outside.empty()) add("files outside " + QuotedPath(account.Outside));
    if (account.Unreadable > 0) {
        add(Counted(account.Unreadable, "folder", "folders") + " not readable");
    }
    if (account.MountPoints > 0) {
        add("what " + Counted(account.MountPoints, "mount point hides", "mount points hide"));
    }
    add("the file system's own records, files deleted but still open");
    return "brackenfell: " + account.Drive + " used " + std::to_string(account.Used) +
           " bytes = " + account.Files.Digits() + " in files + " + account.Folders.Digits() +
           " in folders + " + rest.Digits() + " not counted" + why + ")\n";
}
