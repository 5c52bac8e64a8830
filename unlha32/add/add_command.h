// "A": packs files and folders into an archive, creating it where it does
// not exist. Members of the same name are replaced; the other members of an
// existing archive are copied over byte for byte, header and data as they
// were, in their order; the new members follow them.
//
// The archive is rebuilt beside the old one and put in its place only once
// complete and on disk: whatever fails (a path that cannot be read, a full
// disk), the archive that was there stays exactly as it was, nothing half
// written is left, and each failure is named in the output.
#pragma once

#include <string>
#include <vector>

#include "unlha32/settings/library_settings.h"
#include "unlha32/base/result.h"
#include "unlha32/pipeline/command_output.h"
#include "unlha32/pipeline/progress.h"

namespace unlha32 {

// Throws Error (in Japanese) for a method or header level that "A" cannot
// write.
void CheckPackingSettings(const LibrarySettings &settings);

// `args`: the archive, then the files and folders to add (folders taken
// recursively, symbolic links stored as links), in the caller's character
// set. Each path is stored relative to its own parent folder: "/d/a.txt" as
// "a.txt", "/d/sub" as "sub" and "sub/...". Returns kSuccess only when every
// path was packed and the archive is in place. `progress`, when given,
// hears of the bytes read; its stop leaves the archive as it was (a new one
// is not made) and gives kCancelled. Of `settings`, "A" reads the method,
// header level, compression and charset of new names. Never throws.
Result RunAddCommand(const std::vector<std::string> &args, const LibrarySettings &settings, CommandOutput &out,
                     Progress *progress = nullptr);

}  // namespace unlha32
