// The library's C interface: the three functions that programs look up by
// name. Nothing thrown inside ever crosses this boundary.
#include "unlha32/api/unlha32.h"

#include <unistd.h>

#include <cstring>
#include <optional>
#include <string_view>

#include "unlha32/api/ui_module_loader.h"
#include "unlha32/base/result.h"
#include "unlha32/dispatch/run_command.h"
#include "unlha32/pipeline/command_output.h"
#include "unlha32/platform/charset.h"
#include "unlha32/platform/interrupt_guard.h"
#include "unlha32/settings/library_version.h"
#include "unlha32/settings/settings_file.h"

// The library's own result values are the header's.
static_assert(static_cast<int>(unlha32::Result::kSuccess) == UNLHA32_SUCCESS);
static_assert(static_cast<int>(unlha32::Result::kFailed) == UNLHA32_FAILED);
static_assert(static_cast<int>(unlha32::Result::kKept) == UNLHA32_KEPT);
static_assert(static_cast<int>(unlha32::Result::kDamaged) == UNLHA32_DAMAGED);
static_assert(static_cast<int>(unlha32::Result::kCannotOpen) == UNLHA32_CANNOT_OPEN);
static_assert(static_cast<int>(unlha32::Result::kCancelled) == UNLHA32_CANCELLED);
static_assert(static_cast<int>(unlha32::Result::kBadCommand) == UNLHA32_BAD_COMMAND);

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
        unlha32::Result result;
        if (command == nullptr) {
            out.Line("エラー: コマンドが指定されていません。");
            result = unlha32::Result::kBadCommand;
        } else {
            // Read for every command, so that a change in the settings
            // dialog counts from the next command on, whoever calls it.
            const unlha32::LibrarySettings settings = unlha32::LoadLibrarySettings();
            auto prompt = unlha32::MakeOverwritePrompt(owner);
            const auto view = unlha32::MakeProgressView(owner);
            unlha32::Progress progress(view.get());
            // Ctrl+C stops the work the safe way where the progress is a
            // terminal's line (the command line's own case).
            std::optional<unlha32::InterruptGuard> interrupt;
            if (view != nullptr && ::isatty(STDERR_FILENO) == 1) interrupt.emplace(progress.CancelFlag());
            result = unlha32::RunCommand(std::string_view(command), *prompt, out, settings, &progress);
        }
        unlha32::WriteOutputBuffer(out.Text(), output, size);
        return static_cast<int>(result);
    } catch (...) {
        WritePlain(output, size, "unlha32: internal error\r\n");
        return UNLHA32_FAILED;
    }
}

extern "C" int UnlhaConfigDialog(WindowHandle owner, char *options, int32_t mode) {
    return unlha32::ShowSettingsDialogThroughModule(owner, options, mode);
}

extern "C" int16_t UnlhaGetVersion(void) { return unlha32::kLibraryVersion; }
