// One QApplication for the whole test executable, made on first use. Without
// a platform chosen, the tests draw offscreen.
#pragma once

#include <QApplication>

namespace tavnix::test {

inline QApplication &TestApplication() {
    static int argc = 1;
    static char name[] = "tavnix-contents-window-test";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

}  // namespace tavnix::test
