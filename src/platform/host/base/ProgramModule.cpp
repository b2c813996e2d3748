#include "ProgramModule.h"

#include <dlfcn.h>

#include "ProgramFolder.h"

void* ProgramModuleEntry(const std::string& relativePath, const char* entry, std::string& error) {
    const std::string path = ProgramFileFolder() + "/" + relativePath;
    // Never closed: the libraries it brings in keep state until the process ends.
    void* module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    void* found = module != nullptr ? ::dlsym(module, entry) : nullptr;
    if (found == nullptr) {
        const char* reason = ::dlerror();
        error = reason != nullptr ? reason : path + ": no " + entry;
    }
    return found;
}
