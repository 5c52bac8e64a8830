/*
 * Loads Qt's own translation catalogue for the system locale from Qt's translations directory and
 * installs it into the application.
 */
#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tavnix {

bool LoadQtTranslations(QCoreApplication &application) {
    // "qt_xx" gathers the modules' catalogues (qtbase_xx holds the widgets').
    auto *translator = new QTranslator(&application);
    if (!translator->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A failed load is deleted at once instead of waiting for the application to delete it, so
        // no unused translator stays alive.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace tavnix
