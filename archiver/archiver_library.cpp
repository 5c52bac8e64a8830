#include "archiver/archiver_library.h"

#include "platform/process_info.h"

#include <dlfcn.h>

#include "unlha32/api/unlha32.h"

namespace tavnix {

namespace {

// The library's own declarations of its functions' types.
using UnlhaFunction = UNLHA32_UNLHA_FUNCTION;
using LastOutputFunction = UNLHA32_LAST_OUTPUT_FUNCTION;
using ConfigDialogFunction = UNLHA32_CONFIG_DIALOG_FUNCTION;
using GetVersionFunction = UNLHA32_GET_VERSION_FUNCTION;

// The loaded library, opened at the first call of any function and kept for
// the life of the process: beside the program (a build), then where the
// install that holds the program keeps it (by path: a run path would not
// reach a dlopen that a sanitizer's runtime makes for us), then through
// the system's search.
void *LibraryHandle() {
    static void *handle = nullptr;
    if (handle != nullptr) return handle;
    const std::string folder = ExecutableDirectory().toStdString();
    for (const std::string &path : {folder + "/" + ArchiverLibraryName,
                                    folder + "/" TAVNIX_PROGRAMS_TO_LIBDIR "/" + ArchiverLibraryName}) {
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr) return handle;
    }
    handle = dlopen(ArchiverLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) return handle;
    // The loader's own text names the file it could not open.
    const char *reason = dlerror();
    throw ArchiverUnavailable(reason != nullptr ? reason : ArchiverLibraryName);
}

template <typename Function>
Function LookUp(Function &kept, const char *name) {
    if (kept != nullptr) return kept;
    void *library = LibraryHandle();
    dlerror();
    void *symbol = dlsym(library, name);
    if (symbol == nullptr) {
        const char *reason = dlerror();
        throw ArchiverUnavailable(reason != nullptr ? reason : name);
    }
    kept = reinterpret_cast<Function>(symbol);
    return kept;
}

}  // namespace

int CallUnlha(WindowHandle owner, char *command, char *output, std::uint32_t size) {
    static UnlhaFunction function = nullptr;
    return LookUp(function, "Unlha")(owner, command, output, size);
}

int CallUnlhaLastOutput(char *output, std::uint32_t size, std::uint32_t *needed) {
    static LastOutputFunction function = nullptr;
    return LookUp(function, "UnlhaLastOutput")(output, size, needed);
}

int CallUnlhaConfigDialog(WindowHandle owner, char *options, std::int32_t mode) {
    static ConfigDialogFunction function = nullptr;
    return LookUp(function, "UnlhaConfigDialog")(owner, options, mode);
}

std::int16_t CallUnlhaGetVersion() {
    static GetVersionFunction function = nullptr;
    return LookUp(function, "UnlhaGetVersion")();
}

}  // namespace tavnix
