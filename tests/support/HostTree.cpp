#include "HostTree.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string Output(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    ::pclose(pipe);
    return output;
}

namespace {

std::string Tool(const std::string& name) {
    if (const char* source = std::getenv("SOURCE_DIR")) {
        return std::string(source) + "/tools/" + name;
    }
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tools" /
            name)
        .string();
}

}  // namespace

std::string MakeTreeTool() {
    return Tool("make-tree");
}

std::string MakeChainTool() {
    return Tool("make-chain");
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::map<std::string, FoundEntry> FindBelow(const std::string& folder) {
    std::map<std::string, FoundEntry> entries;
    const std::string output = Output("find '" + folder + "' -mindepth 1 -printf '%y %s %P\\0'");
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t end = output.find('\0', at);
        const std::string record = output.substr(at, end - at);
        at = end + 1;
        const std::size_t space = record.find(' ', 2);
        entries[record.substr(space + 1)] = {record[0] == 'd',
                                             std::stoll(record.substr(2, space - 2))};
    }
    return entries;
}

int DescriptorsBelow(const std::string& folder) {
    const std::string top = std::filesystem::canonical(folder).string();
    const std::string below = top + "/";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && (target == top || target.starts_with(below))) ++count;
    }
    return count;
}
