// libunlha32_ui.so: every Qt piece of the library in one module, which
// libunlha32.so loads from its own folder only when it needs a window (the
// settings dialog, the overwrite question). Listing and extracting without
// a display never load Qt. Plain C types only, so that both sides agree
// without sharing C++ classes.
#pragma once

#include <cstdint>

extern "C" {

// Answers of UnlhaUiAskOverwrite.
enum {
    kUnlhaUiCannotAsk = -1,  // no application, no real display, or not its GUI thread
    kUnlhaUiOverwrite = 0,
    kUnlhaUiSkip = 1,
    kUnlhaUiOverwriteAll = 2,
    kUnlhaUiCancel = 3,
};

// Asks whether to replace the existing `utf8Path`, over the window `owner`
// (a native window id, 0 for none). Returns one of the answers above.
typedef int (*UnlhaUiAskOverwriteFunction)(const char *utf8Path, std::uintptr_t owner);

// The settings dialog over `owner`: UnlhaConfigDialog's work (show_settings_dialog.h).
typedef int (*UnlhaUiShowSettingsDialogFunction)(std::uintptr_t owner, char *options, std::int32_t mode);

}  // extern "C"

// The module's file name and the names it exports the two functions under.
inline constexpr const char *kUnlhaUiModuleFile = "libunlha32_ui.so";
inline constexpr const char *kUnlhaUiAskOverwriteSymbol = "UnlhaUiAskOverwrite";
inline constexpr const char *kUnlhaUiShowSettingsDialogSymbol = "UnlhaUiShowSettingsDialog";
