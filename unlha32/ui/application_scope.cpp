#include "unlha32/ui/application_scope.h"

#include <clocale>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

#include "common/display.h"
#include "common/x11_connection.h"

namespace unlha32 {

ApplicationScope::ApplicationScope() {
    if (QCoreApplication *existing = QCoreApplication::instance()) {
        // A program that runs Qt without widgets, or a call from another
        // thread, cannot host a dialog.
        usable_ = qobject_cast<QApplication *>(existing) != nullptr && QThread::currentThread() == existing->thread();
        return;
    }
    const tavnix_common::X11Connection x11;  // held until Qt has connected (x11_connection.h)
    if (!tavnix_common::CanShowWindows(tavnix_common::ThisProcessDisplayFacts(x11.Answers()))) return;
    if (const char *locale = std::setlocale(LC_ALL, nullptr)) savedLocale_ = locale;
    // QApplication keeps references to these for its whole life.
    static int argc = 1;
    static char name[] = "unlha32";
    static char *argv[] = {name, nullptr};
    owned_ = std::make_unique<QApplication>(argc, argv);
    // Qt's own words (the standard buttons) in the user's language, as in a
    // Qt program that loads its translations itself.
    auto *translator = new QTranslator(owned_.get());
    if (translator->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
    usable_ = true;
}

ApplicationScope::~ApplicationScope() {
    if (!owned_) return;
    owned_.reset();
    if (!savedLocale_.empty()) std::setlocale(LC_ALL, savedLocale_.c_str());
}

}  // namespace unlha32
