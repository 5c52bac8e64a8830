/*
 * Finds the folder of the shared object holding this function through dladdr, then opens the named
 * module from that folder.
 */
#include "unlha32/api/library_module.h"

#include <dlfcn.h>

#include <string>

namespace unlha32 {

void *LoadModuleSymbol(const char *fileName, const char *symbol) {
    Dl_info self{};
    if (dladdr(reinterpret_cast<void *>(&LoadModuleSymbol), &self) == 0 || self.dli_fname == nullptr) return nullptr;
    std::string path = self.dli_fname;
    // With no slash, npos + 1 is 0, leaving the bare file name.
    path = path.substr(0, path.find_last_of('/') + 1) + fileName;
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return nullptr;
    return dlsym(module, symbol);
}

}  // namespace unlha32
