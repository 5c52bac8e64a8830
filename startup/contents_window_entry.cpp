#include "startup/contents_window_entry.h"

namespace tavnix {

std::function<bool()> ContentsWindowEntry() {
    return [] { return true; };
}

}  // namespace tavnix
