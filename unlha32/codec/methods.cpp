/*
 * Looks up rows of the method table, either by the ID that lists show or by the ID a header
 * carries, and joins the IDs that "A" writes into one message string.
 */
#include "unlha32/codec/methods.h"

namespace unlha32 {

std::span<const MethodInfo> AllMethods() { return kMethodTable; }

const MethodInfo *FindMethod(std::string_view id) {
    for (const MethodInfo &m : kMethodTable) {
        if (m.id == id) return &m;
    }
    return nullptr;
}

const MethodInfo *MethodOfHeader(std::string_view headerId, int level, std::uint8_t osId) {
    const MethodInfo &lhark = InfoOf(Method::Lk7);
    // A header "-lh7-" at level 1 with OS ID 0x20 resolves to the -lk7- row before the loop runs;
    // any other "-lh7-" falls through to the standard row.
    if (level == kLharkHeaderLevel && osId == kLharkOsId && headerId == lhark.headerId) return &lhark;
    // Only the IDs that headers carry as they are listed: "-lk7-" is no
    // header's.
    for (const MethodInfo &m : kMethodTable) {
        if (m.headerId == headerId && m.id == headerId) return &m;
    }
    return nullptr;
}

std::string PackingMethodIds() {
    std::string ids;
    for (const MethodInfo &m : kMethodTable) {
        if (!m.packs) continue;
        // The separator goes only between IDs, never before the first one.
        if (!ids.empty()) ids += "、";
        ids += m.id;
    }
    return ids;
}

}  // namespace unlha32
