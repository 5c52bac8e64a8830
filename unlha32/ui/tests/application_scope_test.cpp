// When the library may make a QApplication of its own, and what it does when
// the Qt program's dialog cannot be shown from where it is called.
#include "unlha32/ui/application_scope.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstring>
#include <thread>

#include "unlha32/ui/show_settings_dialog.h"

namespace unlha32 {
namespace {

struct DisplayCase {
    const char *what;
    DisplayFacts facts;
    bool canShow;
};

TEST(ApplicationScopeTest, ANewApplicationNeedsADisplayThatSomeoneSees) {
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
    for (const DisplayCase &c : cases) EXPECT_EQ(CanShowWindows(c.facts), c.canShow) << c.what;
}

TEST(ApplicationScopeTest, TheQtProgramsApplicationIsUsedOnItsOwnThreadOnly) {
    {
        ApplicationScope scope;
        EXPECT_TRUE(scope.Usable());
    }
    EXPECT_NE(QCoreApplication::instance(), nullptr) << "the program's application must survive";

    // From a worker thread of a Qt program: no dialog, and the buffer stays.
    char options[8] = "";
    int result = -1;
    bool usable = true;
    std::thread worker([&] {
        ApplicationScope scope;
        usable = scope.Usable();
        result = ShowSettingsDialog(0, options, 1);
    });
    worker.join();
    EXPECT_FALSE(usable);
    EXPECT_EQ(result, kSettingsDialogNoDisplay);
    EXPECT_EQ(options[0], '\0');
}

}  // namespace
}  // namespace unlha32
