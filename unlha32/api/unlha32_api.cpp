// The library's C interface: the functions that programs look up by
// name. Nothing thrown inside ever crosses this boundary.
#include "unlha32/api/unlha32.h"

#include <unistd.h>

#include <cstring>
#include <limits>
#include <optional>
#include <string>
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

// The whole output of this thread's last call that did not fit, in the
// caller's character set, with the command's own result.
struct KeptOutput {
    std::string text;
    int result = UNLHA32_SUCCESS;
    bool kept = false;
};
thread_local KeptOutput tKept;

// Hands the command's words to the caller, or keeps them for
// UnlhaLastOutput when they do not fit.
int Deliver(const std::string &utf8, int result, char *output, uint32_t size) {
    if (output == nullptr || size == 0) return result;
    unlha32::LocaleText locale;
    constexpr std::size_t kLargestText = std::numeric_limits<uint32_t>::max() - 1;
    std::string text = locale.FromUtf8(utf8, kLargestText);
    if (text.size() < size) {
        std::memcpy(output, text.data(), text.size() + 1);
        return result;
    }
    unlha32::WriteOutputBuffer(utf8, output, size);  // cut after the last whole character
    tKept = {std::move(text), result, true};
    return UNLHA32_OUTPUT_TOO_SMALL;
}

}  // namespace

extern "C" int Unlha(WindowHandle owner, char *command, char *output, uint32_t size) {
    tKept = {};
    try {
        unlha32::CommandOutput out;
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
        return Deliver(out.Text(), static_cast<int>(result), output, size);
    } catch (...) {
        WritePlain(output, size, "unlha32: internal error\r\n");
        return UNLHA32_FAILED;
    }
}

extern "C" int UnlhaLastOutput(char *output, uint32_t size, uint32_t *needed) {
    if (needed != nullptr) *needed = tKept.kept ? static_cast<uint32_t>(tKept.text.size() + 1) : 0;
    if (!tKept.kept) return UNLHA32_BAD_COMMAND;
    if (output == nullptr || size <= tKept.text.size()) {
        if (output != nullptr && size > 0) output[0] = '\0';
        return UNLHA32_OUTPUT_TOO_SMALL;
    }
    std::memcpy(output, tKept.text.data(), tKept.text.size() + 1);
    const int result = tKept.result;
    tKept = {};
    return result;
}

extern "C" int UnlhaConfigDialog(WindowHandle owner, char *options, int32_t mode) {
    return unlha32::ShowSettingsDialogThroughModule(owner, options, mode);
}

extern "C" int16_t UnlhaGetVersion(void) { return unlha32::kLibraryVersion; }
