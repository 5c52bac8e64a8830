/*
 * Decides whether a window of this process can be seen, from a DisplayFacts snapshot.
 * ThisProcessDisplayFacts reads QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY and looks for the
 * Wayland socket on disk. CanShowWindows applies the rule to the facts alone, so tests can hand it
 * any facts. DisplayCanBeSeen opens an X connection only when its answer could change the result,
 * while QtWindowsCanBeSeen takes the X answer as given.
 */
#include "common/display.h"

#include <sys/stat.h>

#include <cstdlib>

#include "common/x11_connection.h"

namespace tavnix_common {

namespace {

std::string Environment(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// A relative name such as "wayland-0" is looked up under XDG_RUNTIME_DIR, and without that
// variable it counts as no socket; an absolute path is checked as it stands.
bool WaylandSocketExists(std::string display) {
    if (display.empty()) return false;
    if (display.front() != '/') {
        const std::string runtime = Environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) return false;
        display = runtime + "/" + display;
    }
    struct stat st {};
    return ::stat(display.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// "xcb:option=value" names the platform xcb.
std::string_view PlatformName(std::string_view qpaPlatform) {
    // Cuts at the first ':' or ';', and a name with neither is kept whole, so
    // "minimal:enable_fonts" gives "minimal".
    return qpaPlatform.substr(0, qpaPlatform.find_first_of(":;"));
}

}  // namespace

bool CanShowWindows(const DisplayFacts &facts) {
    const std::string_view platform = PlatformName(facts.qpaPlatform);
    const bool x11 = !facts.x11Display.empty() && facts.x11Answers;
    const bool wayland = !facts.waylandDisplay.empty() && facts.waylandSocketExists;
    // Order matters: offscreen and minimal win even over an answering display, an unknown named
    // platform gives true, and only an empty platform falls back to either display.
    if (platform == "offscreen" || platform == "minimal") return false;
    if (platform == "xcb") return x11;
    if (platform == "wayland") return wayland;
    if (!platform.empty()) return true;
    return x11 || wayland;
}

DisplayFacts ThisProcessDisplayFacts(bool x11Answers) {
    DisplayFacts facts;
    facts.qpaPlatform = Environment("QT_QPA_PLATFORM");
    facts.x11Display = Environment("DISPLAY");
    facts.waylandDisplay = Environment("WAYLAND_DISPLAY");
    facts.x11Answers = x11Answers;
    facts.waylandSocketExists = WaylandSocketExists(facts.waylandDisplay);
    return facts;
}

bool DisplayCanBeSeen() {
    // Starts by assuming no X answer, so a Wayland socket or a trusted platform settles it without
    // a connection.
    DisplayFacts facts = ThisProcessDisplayFacts(false);
    // Only ask the X server when its answer can matter.
    if (!facts.x11Display.empty() && !CanShowWindows(facts)) facts.x11Answers = X11Connection().Answers();
    return CanShowWindows(facts);
}

bool QtWindowsCanBeSeen(std::string_view qtPlatformName) {
    // With x11Answers true, an xcb plugin counts just when DISPLAY is set.
    DisplayFacts facts = ThisProcessDisplayFacts(true);
    facts.qpaPlatform = std::string(qtPlatformName);
    return CanShowWindows(facts);
}

}  // namespace tavnix_common
