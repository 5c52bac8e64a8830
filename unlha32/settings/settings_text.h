// The settings file's text: "name=value" lines a user can read and edit,
// under comment lines that say what each name means.
#pragma once

#include <string>
#include <string_view>

#include "unlha32/settings/library_settings.h"

namespace unlha32 {

// Reads the settings from `text`. Never throws: a line that cannot be read (a
// value out of range, garbage, no '=') is passed over, and so is an unknown
// name, so every setting not read keeps its default. Blank lines and lines
// starting with '#' or ';' are comments; "[section]" lines are passed over.
// Names are exact; values ignore case and surrounding blanks. A UTF-8 byte
// order mark and CR LF line ends are accepted. When a name comes twice, the
// last readable line wins.
LibrarySettings ParseLibrarySettings(std::string_view text);

// The settings as the file holds them: a comment on top, then one commented
// "name=value" line per setting. ParseLibrarySettings reads it back to the
// same settings.
std::string SerializeLibrarySettings(const LibrarySettings &settings);

}  // namespace unlha32
