#include "unlha32/codec/encode/method_params.h"

#include <array>

namespace unlha32::encode {

namespace {

// A match may reach back exactly one window: position symbol np - 1 covers
// distances up to 1 << (np - 1), which is the window size in every method.
constexpr std::array<MethodParams, 3> kMethods{{
    {"-lh5-", 13, 14, 4},
    {"-lh6-", 15, 16, 5},
    {"-lh7-", 16, 17, 5},
}};

}  // namespace

std::optional<MethodParams> FindMethod(std::string_view id) {
    for (const MethodParams &m : kMethods) {
        if (m.id == id) return m;
    }
    return std::nullopt;
}

}  // namespace unlha32::encode
