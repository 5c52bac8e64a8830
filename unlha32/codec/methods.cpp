#include "unlha32/codec/methods.h"

namespace unlha32 {

std::span<const MethodInfo> AllMethods() { return kMethodTable; }

const MethodInfo *FindMethod(std::string_view id) {
    for (const MethodInfo &m : kMethodTable) {
        if (m.id == id) return &m;
    }
    return nullptr;
}

std::string PackingMethodIds() {
    std::string ids;
    for (const MethodInfo &m : kMethodTable) {
        if (!m.packs) continue;
        if (!ids.empty()) ids += "、";
        ids += m.id;
    }
    return ids;
}

}  // namespace unlha32
