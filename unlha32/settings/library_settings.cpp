/*
 * Maps each PackMethod to its five-character LHA method id, with Stored written as "-lh0-".
 */
#include "unlha32/settings/library_settings.h"

namespace unlha32 {

std::string_view PackMethodId(PackMethod method) {
    switch (method) {
        case PackMethod::Lh5: return "-lh5-";
        case PackMethod::Lh6: return "-lh6-";
        case PackMethod::Lh7: return "-lh7-";
        case PackMethod::Stored: return "-lh0-";
    }
    // Reached only for a value outside the enumerators, such as one cast from an int; it falls
    // back to "-lh5-".
    return "-lh5-";
}

}  // namespace unlha32
