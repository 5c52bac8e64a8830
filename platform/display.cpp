#include "platform/display.h"

#include <cstdlib>
#include <cstring>

namespace tavnix {

namespace {
const char *Variable(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}
}  // namespace

bool HasDisplay() {
    if (const char *platform = Variable("QT_QPA_PLATFORM")) {
        if (std::strncmp(platform, "offscreen", 9) == 0 || std::strncmp(platform, "minimal", 7) == 0) return false;
        return true;
    }
    return Variable("DISPLAY") != nullptr || Variable("WAYLAND_DISPLAY") != nullptr;
}

}  // namespace tavnix
