// One new member: its header built from what the file system says, its data
// read, checksummed and compressed, then appended to the archive.
#pragma once

#include <memory>
#include <string>

#include "unlha32/commands/add/add_settings.h"
#include "unlha32/commands/add/input_tree.h"
#include "unlha32/commands/add/spill_buffer.h"
#include "unlha32/format/archive_writer.h"
#include "unlha32/format/member_header.h"

namespace unlha32 {

struct PackedMember {
    MemberHeader header;  // complete: method, sizes and CRC as they will be written
    // The compressed bytes; none when the file is stored as it is (its bytes
    // are then read again as they are written) or has no data.
    std::unique_ptr<SpillBuffer> compressed;
};

// The header of `entry` before its data is known: name (Shift-JIS where
// every character has a form there, else UTF-8 with the Unix OS ID), kind,
// time, mode, owner.
MemberHeader HeaderFor(const InputEntry &entry);

// Reads `entry` (a file) and compresses it with the settings' method; a file
// that does not shrink is kept for storing as -lh0-. Folders and links need
// no reading. `shown` names the file in messages; `spillFolder` takes large
// compressed data for a while. Throws Error saying what failed. Safe to call
// from several threads at once.
PackedMember PackEntry(const InputEntry &entry, const AddSettings &settings, const std::string &shown,
                       const std::string &spillFolder);

// Appends the member's header and data at `level`. A stored file is read
// again and must give the same bytes (length and CRC) as when it was packed.
void WritePackedMember(const PackedMember &member, const InputEntry &entry, const std::string &shown, int level,
                       ArchiveWriter &writer);

}  // namespace unlha32
