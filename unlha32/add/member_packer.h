// One new member: its header built from what the file system says, its data
// read, checksummed and compressed, then appended to the archive.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "unlha32/settings/library_settings.h"
#include "unlha32/add/input_tree.h"
#include "unlha32/add/spill_buffer.h"
#include "unlha32/format/archive_writer.h"
#include "unlha32/format/member_header.h"
#include "unlha32/pipeline/progress.h"

namespace unlha32 {

struct PackedMember {
    MemberHeader header;  // complete: method, sizes and CRC as they will be written
    // The compressed bytes; none when the file is stored as it is (its bytes
    // are then read again as they are written) or has no data.
    std::unique_ptr<SpillBuffer> compressed;
};

// The header of `entry` before its data is known: name, kind, time, mode, owner.
// Each member whose names (its path, and a link's target) have a form in
// code page 932, Shift-JIS as Windows has it, stores them so, with the
// extended header that names the code page, so Windows tools show them; the
// others are UTF-8, and say so too. With NewNameCharset::Utf8 every name is
// UTF-8. At header level 0, which has no room to name a code page, other
// tools guess a UTF-8 name wrong.
MemberHeader HeaderFor(const InputEntry &entry, NewNameCharset charset);

// Reads `entry` (a file) and compresses it with the settings' method; a file
// that does not shrink is kept for storing as -lh0-. Folders and links need
// no reading. `shown` names the file in messages; `spillFolder` takes large
// compressed data for a while. The bytes read count as `progress`, which
// stops the packing with OperationCancelled once the user asks. Throws Error
// saying what failed. Safe to call from several threads at once.
PackedMember PackEntry(const InputEntry &entry, const LibrarySettings &settings,
                       const std::string &shown, const std::string &spillFolder, Progress &progress);

// Appends the member's header and data at `level`. A stored file is read
// again and must give the same bytes (length and CRC) as when it was packed.
void WritePackedMember(const PackedMember &member, const InputEntry &entry, const std::string &shown, int level,
                       ArchiveWriter &writer);

}  // namespace unlha32
