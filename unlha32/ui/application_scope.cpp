#include "unlha32/ui/application_scope.h"

#include <sys/stat.h>

#include <clocale>
#include <cstdlib>

#include <QApplication>
#include <QThread>

#include "unlha32/ui/x11_windows.h"

namespace unlha32 {

namespace {

std::string_view Environment(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

bool WaylandSocketExists() {
    std::string display(Environment("WAYLAND_DISPLAY"));
    if (display.empty()) return false;
    if (display.front() != '/') {
        std::string_view runtime = Environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) return false;
        display = std::string(runtime) + "/" + display;
    }
    struct stat st {};
    return ::stat(display.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// "xcb:option=value" names the platform xcb.
std::string_view PlatformName(std::string_view qpaPlatform) {
    return qpaPlatform.substr(0, qpaPlatform.find_first_of(":;"));
}

}  // namespace

bool CanShowWindows(const DisplayFacts &facts) {
    const std::string_view platform = PlatformName(facts.qpaPlatform);
    const bool x11 = !facts.x11Display.empty() && facts.x11Answers;
    const bool wayland = !facts.waylandDisplay.empty() && facts.waylandSocketExists;
    if (platform == "offscreen" || platform == "minimal") return false;
    if (platform == "xcb") return x11;
    if (platform == "wayland") return wayland;
    if (!platform.empty()) return true;
    return x11 || wayland;
}

bool ThisProcessCanShowWindows(bool x11Answers) {
    DisplayFacts facts;
    facts.qpaPlatform = Environment("QT_QPA_PLATFORM");
    facts.x11Display = Environment("DISPLAY");
    facts.waylandDisplay = Environment("WAYLAND_DISPLAY");
    facts.x11Answers = x11Answers;
    facts.waylandSocketExists = WaylandSocketExists();
    return CanShowWindows(facts);
}

ApplicationScope::ApplicationScope() {
    if (QCoreApplication *existing = QCoreApplication::instance()) {
        // A program that runs Qt without widgets, or a call from another
        // thread, cannot host a dialog.
        usable_ = qobject_cast<QApplication *>(existing) != nullptr && QThread::currentThread() == existing->thread();
        return;
    }
    const X11Connection x11;  // held until Qt has connected (x11_windows.h)
    if (!ThisProcessCanShowWindows(x11.Answers())) return;
    if (const char *locale = std::setlocale(LC_ALL, nullptr)) savedLocale_ = locale;
    // QApplication keeps references to these for its whole life.
    static int argc = 1;
    static char name[] = "unlha32";
    static char *argv[] = {name, nullptr};
    owned_ = std::make_unique<QApplication>(argc, argv);
    usable_ = true;
}

ApplicationScope::~ApplicationScope() {
    if (!owned_) return;
    owned_.reset();
    if (!savedLocale_.empty()) std::setlocale(LC_ALL, savedLocale_.c_str());
}

}  // namespace unlha32
