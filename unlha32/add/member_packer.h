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

// How the new members of one archive store their names: all in Shift-JIS
// when every name (and link target) has a form there, else all in UTF-8 with
// the Unix OS ID. One charset per archive: readers that take one charset for
// all names (bsdtar stops at the first name it cannot convert), and those
// that write name bytes as they are (one folder would become two), then get
// every member right.
enum class NameEncoding { ShiftJis, Utf8 };
NameEncoding ChooseNameEncoding(const std::vector<InputEntry> &entries);

// The header of `entry` before its data is known: name, kind, time, mode, owner.
MemberHeader HeaderFor(const InputEntry &entry, NameEncoding encoding);

// Reads `entry` (a file) and compresses it with the settings' method; a file
// that does not shrink is kept for storing as -lh0-. Folders and links need
// no reading. `shown` names the file in messages; `spillFolder` takes large
// compressed data for a while. The bytes read count as `progress`, which
// stops the packing with OperationCancelled once the user asks. Throws Error
// saying what failed. Safe to call from several threads at once.
PackedMember PackEntry(const InputEntry &entry, NameEncoding encoding, const LibrarySettings &settings,
                       const std::string &shown, const std::string &spillFolder, Progress &progress);

// Appends the member's header and data at `level`. A stored file is read
// again and must give the same bytes (length and CRC) as when it was packed.
void WritePackedMember(const PackedMember &member, const InputEntry &entry, const std::string &shown, int level,
                       ArchiveWriter &writer);

}  // namespace unlha32
