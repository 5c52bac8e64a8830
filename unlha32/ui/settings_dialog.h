// The library's settings dialog, in Japanese: three pages (general,
// extraction, packing) over the settings of library_settings.h, with OK,
// Cancel and a button that puts back the defaults.
#pragma once

#include <cstdint>

#include <QDialog>

#include "unlha32/settings/library_settings.h"

class QCheckBox;
class QComboBox;
class QTabWidget;

namespace unlha32 {

enum class SettingsPage { General, Extraction, Packing };

// The page each mode of UnlhaConfigDialog opens on: 1 the general page, 2
// the extraction page, 3 the packing page, anything else the general page.
SettingsPage PageForMode(std::int32_t mode);

class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    // Shows `settings`; `settingsFile` is the path shown to the user (empty
    // when it is not known).
    SettingsDialog(const LibrarySettings &settings, const QString &settingsFile, QWidget *parent = nullptr);

    void ShowSettings(const LibrarySettings &settings);
    // What the widgets show now.
    LibrarySettings ChosenSettings() const;

    void OpenPage(SettingsPage page);
    SettingsPage CurrentPage() const;

    // OK: saves the chosen settings and closes. When they cannot be saved, a
    // message says why and the dialog stays open, so nothing is lost
    // silently; Cancel then leaves everything as it was.
    void accept() override;

private:
    QWidget *MakeGeneralPage(const QString &settingsFile);
    QWidget *MakeExtractionPage();
    QWidget *MakePackingPage();

    QTabWidget *pages_;
    QComboBox *method_;
    QComboBox *headerLevel_;
    QComboBox *compression_;
    QComboBox *nameCharset_;
    QComboBox *existingFiles_;
    QComboBox *archiveNames_;
    QCheckBox *keepFolders_;
};

}  // namespace unlha32
