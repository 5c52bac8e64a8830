// tavnix: started from the file manager with a verb and a path, or with the
// files to pack.
#include "platform/display.h"
#include "platform/process_info.h"
#include "startup/contents_window_entry.h"
#include "startup/startup_form.h"

#include <QApplication>
#include <clocale>

int main(int argc, char **argv) {
    std::setlocale(LC_ALL, "");
    // Take the arguments before Qt sees them: Qt removes the ones it knows.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    // Without a display the widgets still exist, drawn nowhere; every message
    // then goes to standard error instead of a window.
    if (!tavnix::HasDisplay()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVNIX"));

    tavnix::StartupForm form;
    if (tavnix::HasDisplay()) form.showContentsWindow = tavnix::ContentsWindowEntry();
    return form.Load(tavnix::JoinArguments(arguments));
}
