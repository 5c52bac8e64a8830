/*
 * Reads an archive's member headers in order, decoding each name and link target once, and hands
 * each member to a visitor. Skipped stretches arrive through the reader's callback, which files
 * each line both as pending for the next member and in the walk's full damage list.
 * SayAfterMembers prints the notes, then the damage, then the failure.
 */
#include "unlha32/list/member_walk.h"

#include "unlha32/base/error.h"
#include "unlha32/base/printable_text.h"
#include "unlha32/format/archive_reader.h"
#include "unlha32/format/damage_line.h"
#include "unlha32/format/member_names.h"
#include "unlha32/pipeline/failure_words.h"

namespace unlha32 {

namespace {

std::string NoCrcNote(const std::string &name) {
    return "注意: " + name + " のヘッダーには CRC がないため、展開しても内容を確かめられません。";
}

WalkedMember Describe(MemberHeader header) {
    WalkedMember member;
    const NameCharset charset = CharsetOfMemberText(header.path, header);
    member.name = DecodeMemberTextAs(header.path, charset);
    member.nameCharset = charset;
    if (header.linkTarget) member.linkTarget = DecodeMemberText(*header.linkTarget, header);
    member.method = header.knownMethod ? std::string(InfoOf(*header.knownMethod).id) : header.method;
    member.header = std::move(header);
    return member;
}

}  // namespace

MemberWalkEnd WalkMembers(const std::string &archivePath, std::optional<NameCharset> names,
                          const MemberVisitor &visit) {
    ArchiveReader reader(archivePath);
    reader.AssumeNames(names);
    MemberWalkEnd end;
    std::vector<std::string> pending;  // damage not yet told with a member
    reader.ReadPastDamage([&](const SkippedBytes &skipped) {
        pending.push_back(DamageLine(skipped));
        end.damage.push_back(pending.back());
    });
    try {
        while (std::optional<MemberHeader> header = reader.Next()) {
            WalkedMember member = Describe(std::move(*header));
            member.damageBefore = std::move(pending);
            // A moved-from vector is left in an unspecified state, so it is emptied before it
            // collects again.
            pending.clear();
            if (!member.header.crcStored) end.notes.push_back(NoCrcNote(DisplayName(member.name)));
            if (!visit(member)) {
                end.result = Result::kCancelled;
                // Returning here skips the damage check below, so a cancelled walk stays
                // kCancelled.
                return end;
            }
        }
    } catch (const Error &e) {
        end.failure = e.what();
        end.result = ResultOf(e);
    }
    // Damage read past is folded into the result with Worse even when no exception ended the walk.
    if (!end.damage.empty()) end.result = Worse(end.result, Result::kDamaged);
    return end;
}

void SayAfterMembers(const MemberWalkEnd &end, CommandOutput &out) {
    for (const std::string &line : end.notes) out.Line(line);
    for (const std::string &line : end.damage) out.Line(line);
    if (!end.failure.empty()) out.Line("エラー: " + end.failure);
}

}  // namespace unlha32
