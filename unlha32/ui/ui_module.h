// libunlha32_ui.so: every Qt piece of the library in one module, which
// libunlha32.so loads from its own folder only when it needs a window (the
// settings dialog, the overwrite question, the progress window). Listing
// and extracting without a display never load Qt. Plain C types only, so
// that both sides agree without sharing C++ classes.
#pragma once

#include <cstdint>

extern "C" {

// UnlhaUiAskOverwrite's answer when nobody can be asked: no application,
// no real display, or not its GUI thread. Every other answer is the value
// of an OverwriteChoice (settings/overwrite_choice.h).
enum { kUnlhaUiCannotAsk = -1 };

// Asks whether to replace the existing `utf8Path`, over the window `owner`
// (a native window id, 0 for none). Returns kUnlhaUiCannotAsk or an
// OverwriteChoice's value.
typedef int (*UnlhaUiAskOverwriteFunction)(const char *utf8Path, std::uintptr_t owner);

// The settings dialog over `owner`: UnlhaConfigDialog's work (show_settings_dialog.h).
typedef int (*UnlhaUiShowSettingsDialogFunction)(std::uintptr_t owner, char *options, std::int32_t mode);

// What the progress window shows, every text ready-made (UTF-8).
struct UnlhaUiProgressState {
    const char *title;     // "展開中 - a.lzh"
    const char *archive;   // the archive's name
    const char *member;    // the member in work
    const char *amounts;   // "135.2 MB / 300.0 MB"
    const char *speed;     // "98.1 MB/秒", or ""
    const char *timeLeft;  // "残り 0:02", or ""
    int permille;          // the bar: 0 to 1000
};

// Opens the progress window over `owner` (centred on it; on the screen when
// 0): null where no window can be shown. Show updates it and lets it take
// the user's input; it returns 1 once 中止 (or Escape) was pressed. Close
// takes it away.
typedef void *(*UnlhaUiProgressOpenFunction)(std::uintptr_t owner);
typedef int (*UnlhaUiProgressShowFunction)(void *window, const UnlhaUiProgressState *state);
typedef void (*UnlhaUiProgressCloseFunction)(void *window);

}  // extern "C"

// The module's file name and the names it exports its functions under.
inline constexpr const char *kUnlhaUiModuleFile = "libunlha32_ui.so";
// Where an installed system library keeps it: a folder of this name beside it.
inline constexpr const char *kUnlhaUiModuleFolder = "unlha32";
inline constexpr const char *kUnlhaUiAskOverwriteSymbol = "UnlhaUiAskOverwrite";
inline constexpr const char *kUnlhaUiShowSettingsDialogSymbol = "UnlhaUiShowSettingsDialog";
inline constexpr const char *kUnlhaUiProgressOpenSymbol = "UnlhaUiProgressOpen";
inline constexpr const char *kUnlhaUiProgressShowSymbol = "UnlhaUiProgressShow";
inline constexpr const char *kUnlhaUiProgressCloseSymbol = "UnlhaUiProgressClose";
