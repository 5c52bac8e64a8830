// A member as "E" meets it: its header with its name worked out once, in the
// forms that selecting and reporting it need.
#pragma once

#include <memory>
#include <string>

#include "unlha32/extract/member_selector.h"
#include "unlha32/format/member_header.h"
#include "unlha32/platform/charset.h"

namespace unlha32 {

struct DescribedMember {
    MemberHeader header;
    SelectableMember names;  // UTF-8 name and the list's form of it
    std::string display;     // the name as it is, made printable: what messages say
};

// The names a selection is made by: the stored name in UTF-8, and the name
// the list showed, as it came back through the caller's charset.
SelectableMember SelectableNamesOf(const MemberHeader &header, LocaleText &locale);

std::unique_ptr<DescribedMember> Describe(MemberHeader header, LocaleText &locale);

}  // namespace unlha32
