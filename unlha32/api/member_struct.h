// A listed member as the C interface's UnlhaMember: the struct points into
// the walked member, so it lives no longer than that.
#pragma once

#include "unlha32/api/unlha32.h"
#include "unlha32/list/member_walk.h"

namespace unlha32 {

// A time as 100-nanosecond steps since 1970 (negative before).
std::int64_t HundredNanosecondSteps(std::int64_t seconds, std::uint32_t nanoseconds);

// `charset` (the name charset's iconv name) and `damage` (the member's damage
// lines joined) must outlive the struct. `crcChecked`: its data was decoded
// and matched.
UnlhaMember MemberStruct(const WalkedMember &member, const std::string &charset, const std::string &damage,
                         bool crcChecked);

}  // namespace unlha32
