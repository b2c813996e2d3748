#include "ProgramFolder.h"

#include <algorithm>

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

std::string ProgramFolderName(const MountTable& mounts, std::string_view exePath) {
    const std::string_view folder = exePath.substr(0, std::max<std::size_t>(exePath.rfind('/'), 1));
    if (const std::optional<DrivePath> drive = mounts.DrivePathOf(folder)) {
        std::string name = FormatDrivePath(*drive);
        if (!name.ends_with('\\')) name += '\\';
        return name;
    }
    std::string name = EachName(folder, [](std::string_view n) { return DecodeName(n); });
    if (!name.ends_with('/')) name += '/';
    return name;
}

std::string HostBytesOfHostForm(std::string_view path) {
    return EachName(path, [](std::string_view n) { return EncodeName(n); });
}
