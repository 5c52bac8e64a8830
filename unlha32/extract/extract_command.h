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
#include "unlha32/extract/extract_options.h"
#include "unlha32/extract/overwrite_question.h"
#include "unlha32/pipeline/command_output.h"
#include "unlha32/pipeline/progress.h"

namespace unlha32 {

// `arguments` in the caller's character set (file-system paths stay bytes;
// member names are read as text). `progress`, when given, hears of the bytes
// decoded, and its stop ends the extraction: members done stay, the ones in
// work leave nothing, and the result is kCancelled.
Result ExtractArchive(const ExtractArguments &arguments, OverwritePrompt &prompt, CommandOutput &out,
                      const ExtractOptions &options = {}, Progress *progress = nullptr);

}  // namespace unlha32
