#include "unlha32/codec/methods.h"

#include <array>

namespace unlha32 {

namespace {

// In the static-Huffman methods a match may reach back exactly one window:
// position symbol np - 1 covers distances up to 1 << (np - 1). -lh4- shares
// -lh5-'s position codes; its writers keep to a 4 KiB window.
constexpr std::array<MethodInfo, 11> kMethods{{
    {Method::Lh5, "-lh5-", MethodFamily::StaticHuffman, 13, 14, 4, true},
    {Method::Lh6, "-lh6-", MethodFamily::StaticHuffman, 15, 16, 5, true},
    {Method::Lh7, "-lh7-", MethodFamily::StaticHuffman, 16, 17, 5, true},
    {Method::Lh0, "-lh0-", MethodFamily::Stored, 0, 0, 0, true},
    {Method::Lh4, "-lh4-", MethodFamily::StaticHuffman, 12, 14, 4, false},
    {Method::Lh1, "-lh1-", MethodFamily::AdaptiveHuffman, 12, 0, 0, false},
    {Method::Lzs, "-lzs-", MethodFamily::Lzs, 11, 0, 0, false},
    {Method::Lz5, "-lz5-", MethodFamily::Lz5, 12, 0, 0, false},
    {Method::Lz4, "-lz4-", MethodFamily::Stored, 0, 0, 0, false},
    {Method::Pm0, "-pm0-", MethodFamily::Stored, 0, 0, 0, false},
    {Method::Lk7, "-lk7-", MethodFamily::LharkHuffman, 16, 32, 6, false},
}};

}  // namespace

std::span<const MethodInfo> AllMethods() { return kMethods; }

const MethodInfo *FindMethod(std::string_view id) {
    for (const MethodInfo &m : kMethods) {
        if (m.id == id) return &m;
    }
    return nullptr;
}

const MethodInfo &InfoOf(Method method) {
    for (const MethodInfo &m : kMethods) {
        if (m.method == method) return m;
    }
    return kMethods.front();
}

std::string PackingMethodIds() {
    std::string ids;
    for (const MethodInfo &m : kMethods) {
        if (!m.packs) continue;
        if (!ids.empty()) ids += "、";
        ids += m.id;
    }
    return ids;
}

}  // namespace unlha32
