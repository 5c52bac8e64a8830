/*
 * Converts a command's UTF-8 output to the caller's charset and copies it into the caller's
 * buffer. Output that does not fit is cut, and the whole converted text and its result are kept
 * for this thread until TakeKeptOutput hands them over or ForgetKeptOutput drops them.
 */
#include "unlha32/api/kept_output.h"

#include <cstring>
#include <limits>

#include "unlha32/api/unlha32.h"
#include "unlha32/pipeline/command_output.h"
#include "unlha32/platform/charset.h"

namespace unlha32 {

namespace {

// The whole output of this thread's last command that did not fit, in the
// caller's character set, with the command's own result.
struct KeptOutput {
    std::string text;
    int result = UNLHA32_SUCCESS;
    bool kept = false;
};
// One per thread, so commands on different threads never see each other's kept output.
thread_local KeptOutput tKept;

}  // namespace

void ForgetKeptOutput() { tKept = {}; }

int DeliverOutput(const std::string &utf8, int result, char *output, std::uint32_t size) {
    // With no buffer nothing is kept, and the result passes straight through.
    if (output == nullptr || size == 0) return result;
    LocaleText locale;
    // One below the largest uint32, so the size plus its terminator still fits the count
    // TakeKeptOutput reports.
    constexpr std::size_t kLargestText = std::numeric_limits<std::uint32_t>::max() - 1;
    std::string text = locale.FromUtf8(utf8, kLargestText);
    // Strict because of the terminator: a 9-byte text fits a 10-byte buffer.
    if (text.size() < size) {
        std::memcpy(output, text.data(), text.size() + 1);
        return result;
    }
    WriteOutputBuffer(utf8, output, size);  // cut after the last whole character
    tKept = {std::move(text), result, true};
    return UNLHA32_OUTPUT_TOO_SMALL;
}

void WritePlainOutput(char *output, std::uint32_t size, const char *text) {
    if (output == nullptr || size == 0) return;
    std::size_t n = std::strlen(text);
    if (n >= size) n = size - 1;
    std::memcpy(output, text, n);
    output[n] = '\0';
}

int TakeKeptOutput(char *output, std::uint32_t size, std::uint32_t *needed) {
    if (needed != nullptr) *needed = tKept.kept ? static_cast<std::uint32_t>(tKept.text.size() + 1) : 0;
    if (!tKept.kept) return UNLHA32_BAD_COMMAND;
    // Still too small: the text stays kept for another try.
    if (output == nullptr || size <= tKept.text.size()) {
        if (output != nullptr && size > 0) output[0] = '\0';
        return UNLHA32_OUTPUT_TOO_SMALL;
    }
    std::memcpy(output, tKept.text.data(), tKept.text.size() + 1);
    const int result = tKept.result;
    // Handed over once; a second call returns UNLHA32_BAD_COMMAND.
    tKept = {};
    return result;
}

}  // namespace unlha32
