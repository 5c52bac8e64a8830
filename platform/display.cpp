#include "platform/display.h"

#include <QGuiApplication>

#include "unlha32/platform/display.h"

namespace tavnix {

// The library's rule, so that the program and the library's own windows
// agree on who can see them.
bool HasDisplay() {
    if (QGuiApplication::instance() != nullptr) {
        return unlha32::QtWindowsCanBeSeen(QGuiApplication::platformName().toStdString());
    }
    return unlha32::DisplayCanBeSeen();
}

}  // namespace tavnix
