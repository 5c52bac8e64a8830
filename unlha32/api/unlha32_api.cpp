// The library's C interface: the three functions that programs look up by
// name. Nothing thrown inside ever crosses this boundary.
#include "unlha32/api/unlha32.h"

#include <cstring>
#include <string_view>

#include "unlha32/api/overwrite_prompt_factory.h"
#include "unlha32/commands/command_output.h"
#include "unlha32/commands/locale_text.h"
#include "unlha32/commands/run_command.h"
#include "unlha32/settings/library_version.h"
#include "unlha32/settings/settings_file.h"
#include "unlha32/api/library_module.h"

namespace {

// For a failure so deep that even the message could not be built.
void WritePlain(char *output, uint32_t size, const char *text) {
    if (output == nullptr || size == 0) return;
    std::size_t n = std::strlen(text);
    if (n >= size) n = size - 1;
    std::memcpy(output, text, n);
    output[n] = '\0';
}

}  // namespace

extern "C" int Unlha(WindowHandle owner, char *command, char *output, uint32_t size) {
    try {
        // A character takes at most four times as many bytes in UTF-8 as in
        // the caller's set (one that has none becomes a single '?').
        unlha32::CommandOutput out(output == nullptr ? 0 : static_cast<std::size_t>(size) * 4 + 256);
        int result;
        if (command == nullptr) {
            out.Line("エラー: コマンドが指定されていません。");
            result = 1;
        } else {
            // Read for every command, so that a change in the settings
            // dialog counts from the next command on, whoever calls it.
            const unlha32::LibrarySettings settings = unlha32::LoadLibrarySettings();
            auto prompt = unlha32::MakeOverwritePrompt(owner);
            result = unlha32::RunCommand(std::string_view(command), *prompt, out, settings);
        }
        unlha32::WriteOutputBuffer(out.Text(), output, size);
        return result;
    } catch (...) {
        WritePlain(output, size, "unlha32: internal error\r\n");
        return 1;
    }
}

// Mode 1 opens the dialog on its general page, 2 on the extraction page, 3
// on the packing page, any other mode like 1. The option buffer is never
// written. Without a display nothing is shown and the result is 1; where the
// dialog's module is missing (a build without Qt), the result is 2.
extern "C" int UnlhaConfigDialog(WindowHandle owner, char *options, int32_t mode) {
    using ShowFunction = int (*)(WindowHandle, char *, int32_t);
    static const auto show = reinterpret_cast<ShowFunction>(
        unlha32::LoadModuleSymbol("libunlha32_settings_dialog.so", "UnlhaShowSettingsDialog"));
    return show != nullptr ? show(owner, options, mode) : 2;
}

extern "C" int16_t UnlhaGetVersion(void) { return unlha32::kLibraryVersion; }
