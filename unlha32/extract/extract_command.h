// "E": extracts the members that the arguments select (member_selector.h),
// or all of them, into the target folder, through the file-system layer that
// keeps every write inside it (platform/target_directory.h).
//
// Each file is decoded into a temporary file beside its final name, its
// length and CRC-16 checked, and only then given its name; a member that
// fails leaves nothing behind and the others go on. An existing file is
// replaced only when the OverwritePrompt says so. The output has one line per
// member extracted, one per member that failed with the reason, and a
// summary. The result is kSuccess only when every requested member was
// extracted; members kept by the user's answer or the settings give kKept.
#pragma once

#include "unlha32/base/result.h"
#include "unlha32/extract/extract_arguments.h"
#include "unlha32/pipeline/command_output.h"
#include "unlha32/pipeline/progress.h"
#include "unlha32/extract/overwrite_question.h"
#include "unlha32/platform/file_io.h"
#include "unlha32/settings/library_settings.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace unlha32 {

// The user's settings for "E".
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
};

// `arguments` in the caller's character set (file-system paths stay bytes;
// member names are read as text). `progress`, when given, hears of the bytes
// decoded, and its stop ends the extraction: members done stay, the ones in
// work leave nothing, and the result is kCancelled.
Result ExtractArchive(const ExtractArguments &arguments, OverwritePrompt &prompt, CommandOutput &out,
                      const ExtractOptions &options = {}, Progress *progress = nullptr);

}  // namespace unlha32
