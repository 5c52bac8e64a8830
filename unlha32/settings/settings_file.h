// Where the settings live between runs: $XDG_CONFIG_HOME/tavnix/unlha32.conf,
// else ~/.config/tavnix/unlha32.conf, in the text of settings_text.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "unlha32/settings/library_settings.h"

namespace unlha32 {

// The settings file's path. XDG_CONFIG_HOME counts only when it is an
// absolute path; the home folder comes from HOME, else from the user
// database. Nothing when neither is known.
std::optional<std::string> SettingsFilePath();

// The settings the user saved. Never throws: a missing, unreadable or
// damaged file (or anything other than a plain file at that path) gives the
// defaults, and a damaged line the default of its setting. Reads at most
// kMaxSettingsFileSize bytes, so a huge file cannot stall a command.
LibrarySettings LoadLibrarySettings();

inline constexpr std::size_t kMaxSettingsFileSize = 64 * 1024;

// Writes the settings to their file, creating its folders. The text goes to
// a temporary file beside it, reaches the disk, and only then takes the
// file's name, so a crash leaves either the old file or the new one, never
// half of one. When the file is a symbolic link, the file it points to is
// replaced and the link stays. Throws Error (with the reason, in Japanese)
// when it cannot; the old file is then as it was.
void SaveLibrarySettings(const LibrarySettings &settings);

}  // namespace unlha32
