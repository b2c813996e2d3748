#include "DrivePath.h"

#include <algorithm>

namespace {

bool IsDriveLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char LowerLetter(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool HasDrivePrefix(std::string_view path) {
    return path.size() >= 2 && path[1] == ':';
}

// Applies the "\"-separated steps of `rest` to `path`: empty steps and "." change nothing,
// ".." goes up one folder but never above the root.
void Walk(DrivePath& path, std::string_view rest) {
    path.Components.reserve(path.Components.size() +
                            static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\\')) +
                            1);
    while (!rest.empty()) {
        const size_t cut = rest.find('\\');
        const std::string_view step = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (step.empty() || step == ".") continue;
        if (step == "..") {
            if (!path.Components.empty()) path.Components.pop_back();
            continue;
        }
        path.Components.emplace_back(step);
    }
}

}  // namespace

SplitSpecification SplitSpec(std::string_view spec) {
    size_t cut = spec.rfind('\\');
    if (cut == std::string_view::npos) {
        if (!HasDrivePrefix(spec)) return {spec.substr(0, 0), spec};
        cut = 1;
    }
    return {spec.substr(0, cut + 1), spec.substr(cut + 1)};
}

std::optional<DrivePath> ResolveDrivePath(std::string_view path, const DrivePath& workingFolder,
                                          const std::function<DrivePath(char)>& driveDirectory) {
    DrivePath result;
    if (HasDrivePrefix(path)) {
        if (!IsDriveLetter(path[0])) return std::nullopt;
        const char letter = LowerLetter(path[0]);
        path.remove_prefix(2);
        result = path.starts_with('\\') ? DrivePath{letter, {}} : driveDirectory(letter);
    } else if (path.starts_with('\\')) {
        result = DrivePath{workingFolder.Drive, {}};
    } else {
        result = workingFolder;
    }
    Walk(result, path);
    return result;
}

bool IsAbsoluteDrivePath(std::string_view path) {
    return HasDrivePrefix(path) && IsDriveLetter(path[0]) && path.size() > 2 && path[2] == '\\';
}

std::string FormatDrivePath(const DrivePath& path) {
    std::string text{static_cast<char>(path.Drive - 'a' + 'A'), ':', '\\'};
    for (size_t i = 0; i < path.Components.size(); ++i) {
        if (i > 0) text.push_back('\\');
        text += path.Components[i];
    }
    return text;
}
