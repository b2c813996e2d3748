#include "ProgramFolder.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/DrivePath.h"
#include "platform/NameCodec.h"

namespace {

// Applies `code` to every name between the "/" of `path`.
template <class Code>
std::string EachName(std::string_view path, Code code) {
    std::string result;
    while (!path.empty()) {
        const std::size_t cut = path.find('/');
        result += code(path.substr(0, cut));
        if (cut == std::string_view::npos) break;
        result += '/';
        path.remove_prefix(cut + 1);
    }
    return result;
}

}  // namespace

std::string ProgramFolderName(const MountTable& mounts, std::string_view folder) {
    if (const std::optional<DrivePath> drive = mounts.DrivePathOf(folder)) {
        std::string name = FormatDrivePath(*drive);
        if (!name.ends_with('\\')) name += '\\';
        return name;
    }
    std::string name = EachName(folder, [](std::string_view n) { return DecodeName(n); });
    if (!name.ends_with('/')) name += '/';
    return name;
}

std::string ProgramFileFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0) return "/";
    const std::string_view exePath(buffer, static_cast<std::size_t>(length));
    return std::string(exePath.substr(0, std::max<std::size_t>(exePath.rfind('/'), 1)));
}

std::string HostBytesOfHostForm(std::string_view path) {
    return EachName(path, [](std::string_view n) { return EncodeName(n); });
}
