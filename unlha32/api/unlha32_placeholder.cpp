// Stand-in until the commands land: every command fails with a clear message.
#include "unlha32/api/unlha32.h"

#include <cstring>

namespace {
void writeOutput(char *output, uint32_t size, const char *text) {
    if (output == nullptr || size == 0) return;
    std::size_t n = std::strlen(text);
    if (n >= size) n = size - 1;
    std::memcpy(output, text, n);
    output[n] = '\0';
}
}  // namespace

extern "C" int Unlha(WindowHandle, char *, char *output, uint32_t size) {
    writeOutput(output, size, "unlha32: this command is not supported yet\r\n");
    return 1;
}

extern "C" int UnlhaConfigDialog(WindowHandle, char *, int32_t) { return 1; }

extern "C" int16_t UnlhaGetVersion(void) { return 100; }
