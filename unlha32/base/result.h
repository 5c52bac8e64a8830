// How a command ended, as the C interface reports it (api/unlha32.h gives
// each value's meaning to callers).
#pragma once

#include <algorithm>

namespace unlha32 {

// Ordered by weight: where several things happened, the heaviest one is the
// result (Worse).
enum class Result {
    kSuccess = 0,
    kKept = 2,        // members left alone by the user's answer or the settings
    kFailed = 1,      // some members or files failed
    kDamaged = 3,     // the archive is damaged or cut short
    kCannotOpen = 4,  // the archive cannot be opened, read or created
    kCancelled = 5,   // the user cancelled
    kBadCommand = 6,  // the command line makes no sense
};

// The weight of each result: what a caller most needs to hear wins.
constexpr int Weight(Result r) {
    switch (r) {
        case Result::kSuccess: return 0;
        case Result::kKept: return 1;
        case Result::kFailed: return 2;
        case Result::kDamaged: return 3;
        case Result::kCannotOpen: return 4;
        case Result::kCancelled: return 5;
        case Result::kBadCommand: return 6;
    }
    return 0;
}

constexpr Result Worse(Result a, Result b) { return Weight(a) >= Weight(b) ? a : b; }

}  // namespace unlha32
