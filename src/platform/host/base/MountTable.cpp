#include "MountTable.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "platform/NameCodec.h"

namespace {

// File systems that hold no files of the user's.
constexpr std::array<std::string_view, 20> kPseudoTypes = {
    "proc",      "sysfs",       "devtmpfs",   "devpts", "cgroup",     "cgroup2",  "mqueue",
    "debugfs",   "tracefs",     "securityfs", "pstore", "bpf",        "configfs", "fusectl",
    "hugetlbfs", "binfmt_misc", "autofs",     "nsfs",   "rpc_pipefs", "efivarfs"};

constexpr std::array<std::string_view, 4> kSystemFolders = {"/proc", "/sys", "/dev", "/run"};

bool IsAtOrBelow(std::string_view path, std::string_view folder) {
    if (folder == "/") return path.starts_with('/');
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

bool HoldsFiles(std::string_view mountPoint, std::string_view type) {
    if (std::find(kPseudoTypes.begin(), kPseudoTypes.end(), type) != kPseudoTypes.end()) {
        return false;
    }
    return std::none_of(kSystemFolders.begin(), kSystemFolders.end(),
                        [&](std::string_view folder) { return IsAtOrBelow(mountPoint, folder); });
}

// Undoes the octal escapes of mountinfo fields ("\040" is a space).
std::string Unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](std::size_t k) { return field[k] >= '0' && field[k] <= '7'; };
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(i + 1) && isOctal(i + 2) &&
            isOctal(i + 3)) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

}  // namespace

MountTable MountTable::Parse(std::string_view mountInfo, const FolderTest& isFolder) {
    // Mount point -> type of the file system seen there; a later line mounts over an earlier.
    std::map<std::string, std::string> visible;
    std::istringstream lines{std::string(mountInfo)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        const std::vector<std::string> words{std::istream_iterator<std::string>(fields),
                                             std::istream_iterator<std::string>()};
        const auto separator = std::find(words.begin(), words.end(), "-");
        if (words.size() < 5 || separator == words.end() || separator + 1 == words.end() ||
            separator - words.begin() < 6) {
            continue;
        }
        visible[Unescape(words[4])] = *(separator + 1);
    }

    MountTable table;
    table.drives_.push_back({'c', "/"});
    char next = 'd';
    for (const auto& [mountPoint, type] : visible) {
        table.mountPoints_.push_back(mountPoint);
        if (mountPoint == "/" || next > 'z' || !HoldsFiles(mountPoint, type) ||
            !isFolder(mountPoint)) {
            continue;
        }
        table.drives_.push_back({next++, mountPoint});
    }
    if (!visible.contains("/")) table.mountPoints_.insert(table.mountPoints_.begin(), "/");
    return table;
}

MountTable MountTable::ReadHost() {
    std::ifstream file("/proc/self/mountinfo");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return Parse(text, [](const std::string& hostPath) {
        struct stat st {};
        return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    });
}

const DriveInfo* MountTable::Drive(char letter) const {
    const auto it = std::find_if(drives_.begin(), drives_.end(),
                                 [&](const DriveInfo& drive) { return drive.Letter == letter; });
    return it == drives_.end() ? nullptr : &*it;
}

bool MountTable::IsMountPoint(std::string_view hostPath) const {
    return std::binary_search(mountPoints_.begin(), mountPoints_.end(), hostPath);
}

bool MountTable::HasMountBelow(std::string_view hostPath) const {
    // Without building hostPath + "/": every path below it sorts after it, among the paths
    // that begin with it; those that go on with a byte before "/" are passed over.
    if (hostPath.ends_with('/')) hostPath.remove_suffix(1);
    for (auto it = std::upper_bound(mountPoints_.begin(), mountPoints_.end(), hostPath);
         it != mountPoints_.end() && it->starts_with(hostPath); ++it) {
        if ((*it)[hostPath.size()] == '/' && it->size() > hostPath.size() + 1) return true;
        if ((*it)[hostPath.size()] > '/') return false;
    }
    return false;
}

std::optional<DrivePath> MountTable::DrivePathOf(std::string_view hostPath) const {
    const std::string* holder = nullptr;
    for (const std::string& mountPoint : mountPoints_) {
        if (IsAtOrBelow(hostPath, mountPoint) &&
            (holder == nullptr || mountPoint.size() > holder->size())) {
            holder = &mountPoint;
        }
    }
    if (holder == nullptr) return std::nullopt;
    const auto drive = std::find_if(drives_.begin(), drives_.end(),
                                    [&](const DriveInfo& d) { return d.Root == *holder; });
    if (drive == drives_.end()) return std::nullopt;

    DrivePath path{drive->Letter, {}};
    std::string_view rest = hostPath.substr(holder->size());
    while (!rest.empty()) {
        const std::size_t cut = rest.find('/');
        const std::string_view name = rest.substr(0, cut);
        if (!name.empty()) path.Components.push_back(DecodeName(name));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    return path;
}

std::string MountTable::HostPathOf(const DrivePath& path) const {
    const DriveInfo* drive = Drive(path.Drive);
    if (drive == nullptr) return {};
    std::string hostPath = drive->Root;
    for (const std::string& name : path.Components) {
        if (!hostPath.ends_with('/')) hostPath += '/';
        hostPath += EncodeName(name);
    }
    return hostPath;
}
