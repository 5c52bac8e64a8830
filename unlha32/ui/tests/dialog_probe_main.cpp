// A program without Qt of its own that opens the settings dialog, as a
// plain C caller of UnlhaConfigDialog would: `probe MODE [TIMES [OWNER]]`,
// OWNER being the native id of a window, of this process or another. Prints one
// line per call with its result and whether the option buffer stayed empty,
// then the C locale it ends with.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "unlha32/ui/show_settings_dialog.h"

int main(int argc, char **argv) {
    const int mode = argc > 1 ? std::atoi(argv[1]) : 1;
    const int times = argc > 2 ? std::atoi(argv[2]) : 1;
    const std::uintptr_t owner = argc > 3 ? std::strtoull(argv[3], nullptr, 0) : 0;
    for (int i = 0; i < times; ++i) {
        char options[32] = "";
        const int result = unlha32::ShowSettingsDialog(owner, options, mode);
        std::printf("result=%d options=%s\n", result, options[0] == '\0' ? "empty" : "written");
        std::fflush(stdout);
    }
    std::printf("locale=%s\n", std::setlocale(LC_ALL, nullptr));
    return 0;
}
