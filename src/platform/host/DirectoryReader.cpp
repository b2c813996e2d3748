#include "DirectoryReader.h"

#include <unistd.h>

#include <tuple>

#include "platform/NameCodec.h"
#include "platform/NameMatch.h"

std::optional<std::string> DirectoryReader::FindIgnoringCase(int dirFd, std::string_view name) {
    // The folder may have been listed through the same descriptor before.
    if (::lseek(dirFd, 0, SEEK_SET) != 0) return std::nullopt;
    std::optional<std::string> found;
    std::string foundKey;
    std::string foundName;
    ForEach(dirFd, [&](std::string_view hostName, unsigned char) {
        std::string decoded = DecodeName(hostName);
        if (!EqualIgnoringCase(decoded, name)) return;
        std::string decodedKey = ListingKey(decoded);
        if (found && std::tie(foundKey, foundName) < std::tie(decodedKey, decoded)) return;
        found = std::string(hostName);
        foundKey = std::move(decodedKey);
        foundName = std::move(decoded);
    });
    return found;
}
