// A QApplication for the length of one dialog, for programs that call the
// library without running Qt themselves.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class QApplication;

namespace unlha32 {

// What decides whether a new QApplication can show a window that a person
// sees: the environment, and whether the X server in DISPLAY answers.
struct DisplayFacts {
    std::string_view qpaPlatform;     // QT_QPA_PLATFORM
    std::string_view x11Display;      // DISPLAY
    std::string_view waylandDisplay;  // WAYLAND_DISPLAY
    bool x11Answers = false;          // an X server answers at DISPLAY
    bool waylandSocketExists = false; // the Wayland socket of WAYLAND_DISPLAY exists
};

// False for the offscreen and minimal platforms (nobody would see the
// dialog, and nobody could close it) and where no display answers. A
// platform named in QT_QPA_PLATFORM other than those two, xcb and wayland
// is taken at its word.
bool CanShowWindows(const DisplayFacts &facts);

// The facts of this process, given whether an X server answers.
bool ThisProcessCanShowWindows(bool x11Answers);

class ApplicationScope {
public:
    // Uses the process's QApplication when there is one and this is its
    // thread; otherwise makes one when a display can be shown. The C
    // locale that Qt's start-up changes is put back afterwards, for the
    // sake of the calling program.
    ApplicationScope();
    ~ApplicationScope();
    ApplicationScope(const ApplicationScope &) = delete;
    ApplicationScope &operator=(const ApplicationScope &) = delete;

    // Whether widgets can be shown now.
    bool Usable() const { return usable_; }

private:
    std::unique_ptr<QApplication> owned_;
    std::string savedLocale_;
    bool usable_ = false;
};

}  // namespace unlha32
