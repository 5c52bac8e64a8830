// A member's data decoded and checked: exactly its declared length, and the
// CRC-16 its header gives. The bytes count as the command's progress, whose
// stop ends the decoding.
#pragma once

#include <string>

#include "unlha32/base/byte_streams.h"
#include "unlha32/format/member_header.h"
#include "unlha32/pipeline/progress.h"

namespace unlha32 {

// The archive file the members' data is read from: an open descriptor, and
// its path for messages.
struct ArchiveData {
    int fd;
    const std::string &path;
};

// Throws UnsupportedMethod for a member whose data this library cannot decode.
void RequireKnownMethod(const MemberHeader &header);

// Decodes the member's data into `out`. Throws UnsupportedMethod,
// CorruptArchive (the data breaks its method, ends early, or its length or
// CRC is wrong), OperationCancelled, or what `out` throws.
void DecodeChecked(const ArchiveData &archive, const MemberHeader &header, ByteSink &out, Progress &progress);

// The same, keeping the bytes nowhere: a folder's data is checked so.
void CheckData(const ArchiveData &archive, const MemberHeader &header, Progress &progress);

}  // namespace unlha32
