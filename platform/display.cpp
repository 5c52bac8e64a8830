#include "platform/display.h"

#include <QGuiApplication>

#include "common/display.h"

namespace tavnix {

// The library's rule, so that the program and the library's own windows
// agree on who can see them.
bool HasDisplay() {
    if (QGuiApplication::instance() != nullptr) {
        return tavnix_common::QtWindowsCanBeSeen(QGuiApplication::platformName().toStdString());
    }
    return tavnix_common::DisplayCanBeSeen();
}

}  // namespace tavnix
