// Qt's own words (the file dialog's "Save As", "Look in", "Cancel", the
// standard buttons) in the user's language, from the translations the
// system's Qt ships (Debian: qt6-translations-l10n).
#pragma once

class QCoreApplication;

namespace tavnix {

// Installs Qt's translations for the system locale into `application`;
// false where there are none for it (Qt then speaks English).
bool LoadQtTranslations(QCoreApplication &application);

}  // namespace tavnix
