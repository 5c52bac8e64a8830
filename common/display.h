// Whether a window that this process shows can be seen by somebody: the one
// rule for the settings dialog, the overwrite question and any other window
// of the library, and for the program that loads it.
#pragma once

#include <string>
#include <string_view>

namespace tavnix_common {

// What decides it: the environment, and whether the servers it names answer.
struct DisplayFacts {
    std::string qpaPlatform;          // QT_QPA_PLATFORM, or the running Qt's platform name
    std::string x11Display;           // DISPLAY
    std::string waylandDisplay;       // WAYLAND_DISPLAY
    bool x11Answers = false;          // an X server answers at DISPLAY
    bool waylandSocketExists = false; // the Wayland socket of WAYLAND_DISPLAY exists
};

// False for the offscreen and minimal platforms (nobody would see the
// window, and nobody could close it) and where no display answers. A
// platform named in QT_QPA_PLATFORM other than those two, xcb and wayland
// is taken at its word.
bool CanShowWindows(const DisplayFacts &facts);

// The facts of this process, given whether an X server answers (the caller
// may hold its connection, x11_connection.h).
DisplayFacts ThisProcessDisplayFacts(bool x11Answers);

// CanShowWindows for this process, asking the X server in DISPLAY.
bool DisplayCanBeSeen();

// The same inside a running Qt program, whose platform plugin has connected
// already: `qtPlatformName` is the plugin's name ("xcb", "offscreen", ...).
bool QtWindowsCanBeSeen(std::string_view qtPlatformName);

}  // namespace tavnix_common
