/*
 * Builds the Japanese line that reports skipped damage: the reason, then what was passed over.
 * Which wording is used depends on three things: whether reading resumes at all, whether a damaged
 * member's header was read, and whether the resume offset lies past where the damage began.
 */
#include "unlha32/format/damage_line.h"

#include "unlha32/base/printable_text.h"
#include "unlha32/format/member_names.h"

namespace unlha32 {

std::string DamageLine(const SkippedBytes &skipped) {
    const std::string line = "損傷: " + skipped.reason + "。";
    if (!skipped.resumeAt) return line + "これより後に読めるメンバーはありません。";
    const std::uint64_t resumeAt = *skipped.resumeAt;
    const std::string resume = std::to_string(resumeAt) + " バイト目から読み続けます。";
    if (skipped.member) {
        const std::string name = DisplayName(DecodeMemberText(skipped.member->path, *skipped.member));
        return line + "このメンバー (" + name + ") は読まずに、" + resume;
    }
    // When resumeAt lies past `at`, the bytes in between were skipped: at 100 and resumeAt 150
    // give bytes 100 to 149, 50 bytes. Otherwise reading resumes inside the cut-off data of the
    // previous member.
    if (resumeAt > skipped.at) {
        return line + std::to_string(skipped.at) + " から " + std::to_string(resumeAt - 1) + " バイト目までの " +
               std::to_string(resumeAt - skipped.at) + " バイトを飛ばし、" + resume;
    }
    return line + "前のメンバーのデータは途中で切れています。その中の " + resume;
}

}  // namespace unlha32
