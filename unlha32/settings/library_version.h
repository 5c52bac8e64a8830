// The archiver library's version, kept in this one place: UnlhaGetVersion
// returns it, and the settings dialog shows it.
#pragma once

#include <cstdint>

namespace unlha32 {

// The version times 100: 100 is version 1.00.
inline constexpr std::int16_t kLibraryVersion = 100;

}  // namespace unlha32
