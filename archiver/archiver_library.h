// The archiver library libunlha32.so.1, loaded by name at the first call of any
// of its functions (the executable's directory first, then the library
// folder of the install it belongs to, then the system's library search);
// each function is looked up at its first call and kept.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "unlha32/api/unlha32.h"

namespace tavnix {

// The library or one of its functions cannot be found. The message is the
// dynamic loader's own text, which names what is missing.
class ArchiverUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using WindowHandle = ::UnlhaWindowHandle;  // the library's: a native window id, 0 for none

int CallUnlha(WindowHandle owner, char *command, char *output, std::uint32_t size);
int CallUnlhaLastOutput(char *output, std::uint32_t size, std::uint32_t *needed);
int CallUnlhaConfigDialog(WindowHandle owner, char *options, std::int32_t mode);
std::int16_t CallUnlhaGetVersion();

// The file name the library is loaded by: its SONAME, which names the
// major version of the interface this program was built against.
constexpr const char *ArchiverLibraryName = "libunlha32.so.1";

}  // namespace tavnix
