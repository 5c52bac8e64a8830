#include "unlha32/pipeline/terminal_progress.h"

#include <string>

#include "unlha32/pipeline/progress_text.h"
#include "unlha32/platform/charset.h"
#include "unlha32/platform/file_io.h"

namespace unlha32 {

bool TerminalProgress::Show(const ProgressReport &report) {
    // Back to the line's start, the line, then the rest of the old one erased.
    LocaleText locale;
    const std::string line = "\r" + locale.FromUtf8(ProgressLine(report)) + "\x1b[K";
    try {
        WriteAll(fd_, line.data(), line.size(), "標準エラー出力");
    } catch (...) {
        // A terminal that went away stops the line, not the work.
    }
    return false;
}

void TerminalProgress::Close() {
    static const char kClear[] = "\r\x1b[K";
    try {
        WriteAll(fd_, kClear, sizeof kClear - 1, "標準エラー出力");
    } catch (...) {
        // A terminal that went away is nothing to report.
    }
}

}  // namespace unlha32
