/*
 * Turns a member's header into the names that selecting and reporting it use, so each later use of
 * the name reads the same text.
 */
#include "unlha32/extract/member_description.h"

#include "unlha32/base/printable_text.h"
#include "unlha32/format/member_names.h"

namespace unlha32 {

SelectableMember SelectableNamesOf(const MemberHeader &header, LocaleText &locale) {
    SelectableMember names;
    names.name = DecodeMemberText(header.path, header);
    // The round trip through the locale's charset makes the shown form match what the list
    // printed.
    names.shown = locale.ToUtf8(locale.FromUtf8(ShownName(names.name)));
    return names;
}

std::unique_ptr<DescribedMember> Describe(MemberHeader header, LocaleText &locale) {
    auto member = std::make_unique<DescribedMember>();
    member->names = SelectableNamesOf(header, locale);
    member->display = DisplayName(member->names.name);
    member->header = std::move(header);
    return member;
}

}  // namespace unlha32
