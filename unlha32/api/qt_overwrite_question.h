// The overwrite question as a Qt message box, for a library that runs inside
// a Qt program with a display. Built into its own module
// (libunlha32_qtprompt.so), which libunlha32.so loads only when the host
// process has Qt Widgets loaded already: the library itself never needs Qt.
#pragma once

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

// Answers of UnlhaQtAskOverwrite.
enum {
    kUnlhaQtCannotAsk = -1,  // no application, no real display, or not its GUI thread
    kUnlhaQtOverwrite = 0,
    kUnlhaQtSkip = 1,
    kUnlhaQtOverwriteAll = 2,
    kUnlhaQtCancel = 3,
};

// Asks whether to replace the existing `utf8Path`, over the window `owner`
// (a native window id, 0 for none). Returns one of the answers above.
__attribute__((visibility("default"))) int UnlhaQtAskOverwrite(const char *utf8Path, std::uintptr_t owner);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
class QWidget;
class QString;
namespace unlha32 {
// The message box itself, for the module and its test: modal over `parent`.
int AskOverwriteWithMessageBox(const QString &path, QWidget *parent);
}  // namespace unlha32
#endif
