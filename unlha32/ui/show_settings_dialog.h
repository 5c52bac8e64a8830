// What UnlhaConfigDialog does: the settings dialog over the caller's window.
#pragma once

#include <cstdint>

namespace unlha32 {

// Shows the settings dialog and returns when the user closes it; OK saves
// the settings (settings_file.h), Cancel and Escape drop the changes.
//
// `owner`: the native id of the caller's window, 0 for none. A window of
// this process becomes the dialog's parent; a window of another process its
// transient parent. Either way the dialog is modal to it and centred over it.
// Without an owner it is modal to the whole application.
//
// `options` is never written: its size is not known, and nothing is ever
// handed back through it. `mode` picks the page it opens on (PageForMode).
//
// In a process without a QApplication, one is made for the length of the
// call when a display can be shown; without one, or from a thread other
// than the Qt program's GUI thread, returns UNLHA32_DIALOG_NO_DISPLAY and
// shows nothing. Returns UnlhaConfigDialog's results (unlha32.h). Never throws.
int ShowSettingsDialog(std::uintptr_t owner, char *options, std::int32_t mode);

}  // namespace unlha32
