/*
 * Table test of CanShowWindows over hand-made DisplayFacts, with no environment or server
 * involved.
 */
#include "common/display.h"

#include <gtest/gtest.h>

namespace tavnix_common {
namespace {

struct DisplayCase {
    const char *what;
    DisplayFacts facts;
    bool canShow;
};

TEST(Display, AWindowNeedsADisplayThatSomeoneSees) {
    // Facts are given in field order: platform, DISPLAY, WAYLAND_DISPLAY, whether X answers,
    // whether the socket exists. For example, "xcb asked for, only Wayland" gives false because
    // xcb looks at X alone.
    const DisplayCase cases[] = {
        {"nothing at all", {}, false},
        {"X server answers", {"", ":0", "", true, false}, true},
        {"DISPLAY set, nobody answers", {"", ":7", "", false, false}, false},
        {"Wayland socket", {"", "", "wayland-0", false, true}, true},
        {"WAYLAND_DISPLAY without a socket", {"", "", "wayland-0", false, false}, false},
        {"offscreen, even with a display", {"offscreen", ":0", "", true, false}, false},
        {"minimal with options", {"minimal:enable_fonts", ":0", "", true, false}, false},
        {"xcb asked for, server answers", {"xcb", ":0", "wayland-0", true, true}, true},
        {"xcb asked for, only Wayland", {"xcb", "", "wayland-0", false, true}, false},
        {"wayland asked for, only X", {"wayland", ":0", "", true, false}, false},
        {"a framebuffer platform is taken at its word", {"linuxfb", "", "", false, false}, true},
    };
    // The case's description names any failing row.
    for (const DisplayCase &c : cases) EXPECT_EQ(CanShowWindows(c.facts), c.canShow) << c.what;
}

}  // namespace
}  // namespace tavnix_common
