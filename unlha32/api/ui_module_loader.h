// The library's way to its Qt module (ui/ui_module.h): loaded from the folder
// that holds libunlha32.so, once, only when a window is wanted.
#pragma once

#include <memory>

#include "unlha32/api/unlha32.h"
#include "unlha32/extract/overwrite_question.h"
#include "unlha32/pipeline/progress.h"

namespace unlha32 {

// Who answers "replace the existing file?" for a call of Unlha: the Qt
// module's question when the calling program runs Qt Widgets with a real
// display; otherwise nobody, and existing files are kept (the output says
// so).
std::unique_ptr<OverwritePrompt> MakeOverwritePrompt(UnlhaWindowHandle owner);

// What shows a long command's progress: the Qt module's window inside a Qt
// Widgets program with a real display (the module is loaded at the first
// report, so short work and "L" never load it); else one line on standard
// error when it is a terminal; else nothing.
std::unique_ptr<ProgressView> MakeProgressView(UnlhaWindowHandle owner);

// UnlhaConfigDialog's work, through the module; UNLHA32_DIALOG_FAILED where
// the module is missing (a build without Qt).
int ShowSettingsDialogThroughModule(UnlhaWindowHandle owner, char *options, int32_t mode);

}  // namespace unlha32
