// The one reader of an archive's members for listing: "L" writes its table
// from it, and the C interface hands each member to a program as a struct.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "unlha32/base/result.h"
#include "unlha32/format/member_header.h"
#include "unlha32/format/name_charset.h"
#include "unlha32/pipeline/command_output.h"

namespace unlha32 {

// A member's header with its texts worked out once.
struct WalkedMember {
    MemberHeader header;
    std::string name;         // UTF-8, exact (DecodeMemberText): not made printable
    NameCharset nameCharset;  // the charset the name's bytes were read in
    std::optional<std::string> linkTarget;  // UTF-8
    // The method as listed: LHARK's -lh7- is -lk7-, so the two are told apart.
    std::string method;
    // The damage read past just before this member, in words (DamageLine).
    std::vector<std::string> damageBefore;
};

// How the walk ended, and what is said after the members.
struct MemberWalkEnd {
    Result result = Result::kSuccess;
    std::vector<std::string> notes;   // headers without a CRC field
    std::vector<std::string> damage;  // every stretch read past, in order
    std::string failure;              // what stopped the walk before the end, or ""
};

// Returns false to stop the walk (the end's result is then kCancelled).
using MemberVisitor = std::function<bool(const WalkedMember &)>;

// Walks the archive at `archivePath` (file-system bytes), reading past
// damage to every intact member. `names`: the charset of names whose
// header names no code page, instead of the guess. Throws IoError when the
// archive cannot be opened; every later failure ends up in the result.
MemberWalkEnd WalkMembers(const std::string &archivePath, std::optional<NameCharset> names,
                          const MemberVisitor &visit);

// What is said after the members: the notes, the damage, the failure.
void SayAfterMembers(const MemberWalkEnd &end, CommandOutput &out);

}  // namespace unlha32
