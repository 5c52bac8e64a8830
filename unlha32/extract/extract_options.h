// The user's settings for "E", and what a test may put in place of the
// machine's own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "unlha32/format/name_charset.h"
#include "unlha32/platform/file_io.h"
#include "unlha32/settings/library_settings.h"

namespace unlha32 {

struct ExtractOptions {
    // An existing file: Ask goes to the OverwritePrompt; OverwriteIfNewer
    // replaces it only when the member's time is later than the file's.
    ExistingFileAction existingFiles = ExistingFileAction::Ask;
    // false: every file and link goes straight into the target folder and
    // folder entries make nothing.
    bool keepFolders = true;
    // The free bytes of the file system that holds the open folder given:
    // the real one's, or what a test says (no test depends on the disk of
    // the machine it runs on).
    std::function<std::optional<std::uint64_t>(int folderFd)> freeBytes = FreeBytes;
    // The charset of names whose header names no code page, instead of the
    // guess (the user's setting).
    std::optional<NameCharset> archiveNames;
};

}  // namespace unlha32
