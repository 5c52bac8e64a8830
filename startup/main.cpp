// tavnix: started from the file manager with a verb and a path, or with the
// files to pack.
#include "platform/display.h"
#include "platform/process_info.h"
#include "platform/qt_program_arguments.h"
#include "platform/qt_translations.h"
#include "startup/contents_window_entry.h"
#include "startup/startup_form.h"
#include "common/display.h"
#include "common/x11_connection.h"

#include <QApplication>
#include <clocale>

int main(int argc, char **argv) {
    std::setlocale(LC_ALL, "");
    // The arguments are file names; Qt never sees them.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << tavnix::ArgumentText(QByteArray(argv[i]));

    // Without a display that answers, the widgets still exist, drawn nowhere;
    // every message then goes to standard error instead of a window. (Qt
    // would abort the process at a display that does not answer.) The X
    // connection is held until Qt has its own: a server that loses its last
    // client resets and refuses connections for a moment.
    const tavnix_common::X11Connection x11;
    if (!tavnix_common::CanShowWindows(tavnix_common::ThisProcessDisplayFacts(x11.Answers()))) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    tavnix::QtProgramArguments qtArguments(argv[0]);
    QApplication application(qtArguments.Count(), qtArguments.Values());
    QApplication::setApplicationName(QStringLiteral("TAVNIX"));
    tavnix::LoadQtTranslations(application);

    tavnix::StartupForm form;
    if (tavnix::HasDisplay()) form.showContentsWindow = tavnix::ContentsWindowEntry();
    return form.Load(tavnix::JoinArguments(arguments));
}
