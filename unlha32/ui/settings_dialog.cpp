/*
 * A three-tab settings dialog in which each combo box item stores its enum value as int data.
 * ShowSettings selects items to match a LibrarySettings, and ChosenSettings reads the selections
 * back into one. accept saves through SaveLibrarySettings and keeps the dialog open with a warning
 * when saving throws. The restore-defaults button refills the widgets from a default
 * LibrarySettings and saves nothing. PageForMode turns a config-dialog mode into the tab to open.
 */
#include "unlha32/ui/settings_dialog.h"

#include "unlha32/api/unlha32.h"

#include <exception>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "unlha32/settings/settings_file.h"

namespace unlha32 {

namespace {

// Each combo box item carries its value as an int.
template <typename T>
void AddChoice(QComboBox *box, const QString &text, T value) {
    // SelectChoice and ChosenValue read this int back, so the enum must convert to int and back
    // without loss.
    box->addItem(text, static_cast<int>(value));
}

template <typename T>
void SelectChoice(QComboBox *box, T value) {
    // A value that no item carries gives -1 from findData, and the first item is selected instead;
    // for example, header level 5 shows as レベル 0, and ChosenSettings would then return 0.
    int index = box->findData(static_cast<int>(value));
    box->setCurrentIndex(index >= 0 ? index : 0);
}

template <typename T>
T ChosenValue(const QComboBox *box) {
    return static_cast<T>(box->currentData().toInt());
}

QComboBox *NewComboBox(const char *objectName, QWidget *parent) {
    auto *box = new QComboBox(parent);
    // Object names let the widgets be found with findChild.
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

QString VersionText() {
    // The minor number is padded to two digits with '0', so major 1 and minor 5 give "1.05".
    return QStringLiteral("%1.%2").arg(UNLHA32_VERSION_MAJOR).arg(UNLHA32_VERSION_MINOR, 2, 10, QLatin1Char('0'));
}

}  // namespace

SettingsPage PageForMode(std::int32_t mode) {
    switch (mode) {
        // Any other mode, known or not, opens the General tab.
        case UNLHA32_DIALOG_EXTRACT: return SettingsPage::Extraction;
        case UNLHA32_DIALOG_PACK: return SettingsPage::Packing;
        default: return SettingsPage::General;
    }
}

SettingsDialog::SettingsDialog(const LibrarySettings &settings, const QString &settingsFile, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("unlha32Settings"));
    setWindowTitle(QStringLiteral("unlha32 の設定"));

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    // The order matches SettingsPage.
    pages_->addTab(MakeGeneralPage(settingsFile), QStringLiteral("全般(&G)"));
    pages_->addTab(MakeExtractionPage(), QStringLiteral("展開(&E)"));
    pages_->addTab(MakePackingPage(), QStringLiteral("圧縮(&P)"));

    auto *buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttons"));
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    QPushButton *defaults = buttons->addButton(QStringLiteral("既定値に戻す(&D)"), QDialogButtonBox::ResetRole);
    ok->setObjectName(QStringLiteral("ok"));
    cancel->setObjectName(QStringLiteral("cancel"));
    defaults->setObjectName(QStringLiteral("restoreDefaults"));
    // Enter presses OK.
    ok->setDefault(true);
    // accept is virtual, so this connection reaches the override below, which saves first.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Only the widgets change; nothing is saved until OK is pressed.
    connect(defaults, &QPushButton::clicked, this, [this] { ShowSettings(LibrarySettings{}); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
    setSizeGripEnabled(false);

    // ShowSettings touches every combo box and the check box, so all three Make*Page calls must
    // come before it.
    ShowSettings(settings);
    OpenPage(SettingsPage::General);
}

QWidget *SettingsDialog::MakeGeneralPage(const QString &settingsFile) {
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);

    nameCharset_ = NewComboBox("nameCharset", page);
    AddChoice(nameCharset_, QStringLiteral("Shift-JIS (表せない名前だけ UTF-8)"), NewNameCharset::ShiftJisWhereItFits);
    AddChoice(nameCharset_, QStringLiteral("UTF-8"), NewNameCharset::Utf8);
    nameCharset_->setToolTip(
        QStringLiteral("新しく作る書庫にファイル名を記録する文字コードです。Shift-JIS はほとんどの LHA "
                       "ツールで読めます。"));
    form->addRow(QStringLiteral("ファイル名の文字コード(&C):"), nameCharset_);

    auto *about = new QGroupBox(QStringLiteral("情報"), page);
    auto *aboutForm = new QFormLayout(about);
    auto *version = new QLabel(VersionText(), about);
    version->setObjectName(QStringLiteral("version"));
    aboutForm->addRow(QStringLiteral("バージョン:"), version);
    // With no known path, an explanatory text is shown instead of a blank.
    auto *file = new QLabel(settingsFile.isEmpty() ? QStringLiteral("(不明: ホームフォルダーが分かりません)")
                                                   : settingsFile,
                            about);
    file->setObjectName(QStringLiteral("settingsFile"));
    // Selectable, so the path can be copied.
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    file->setWordWrap(true);
    aboutForm->addRow(QStringLiteral("設定ファイル:"), file);
    form->addRow(about);
    return page;
}

QWidget *SettingsDialog::MakeExtractionPage() {
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);

    existingFiles_ = NewComboBox("existingFiles", page);
    AddChoice(existingFiles_, QStringLiteral("確認する"), ExistingFileAction::Ask);
    AddChoice(existingFiles_, QStringLiteral("上書きする"), ExistingFileAction::Overwrite);
    AddChoice(existingFiles_, QStringLiteral("展開しない (スキップ)"), ExistingFileAction::Skip);
    AddChoice(existingFiles_, QStringLiteral("書庫のほうが新しいときだけ上書きする"),
              ExistingFileAction::OverwriteIfNewer);
    form->addRow(QStringLiteral("同じ名前のファイルがあるとき(&X):"), existingFiles_);

    archiveNames_ = NewComboBox("archiveNames", page);
    AddChoice(archiveNames_, QStringLiteral("自動"), ArchiveNameCharset::Auto);
    AddChoice(archiveNames_, QStringLiteral("Shift-JIS"), ArchiveNameCharset::ShiftJis);
    AddChoice(archiveNames_, QStringLiteral("UTF-8"), ArchiveNameCharset::Utf8);
    AddChoice(archiveNames_, QStringLiteral("EUC-JP"), ArchiveNameCharset::EucJp);
    archiveNames_->setToolTip(QStringLiteral(
        "書庫のヘッダーに文字コードの記録がないときに、ファイル名を読む文字コードです。"
        "自動では、作ったシステムと名前のバイトから決めます (UTF-8、EUC-JP、Shift-JIS)。"));
    form->addRow(QStringLiteral("書庫のファイル名の文字コード(&R):"), archiveNames_);

    keepFolders_ = new QCheckBox(QStringLiteral("書庫内のフォルダー構成を再現する(&F)"), page);
    keepFolders_->setObjectName(QStringLiteral("keepFolders"));
    keepFolders_->setToolTip(QStringLiteral("オフにすると、すべてのファイルを展開先フォルダーの直下に展開します。"));
    form->addRow(keepFolders_);
    return page;
}

QWidget *SettingsDialog::MakePackingPage() {
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);

    method_ = NewComboBox("method", page);
    AddChoice(method_, QStringLiteral("-lh5- (標準)"), Method::Lh5);
    AddChoice(method_, QStringLiteral("-lh6-"), Method::Lh6);
    AddChoice(method_, QStringLiteral("-lh7- (高圧縮)"), Method::Lh7);
    AddChoice(method_, QStringLiteral("無圧縮 (-lh0-)"), Method::Lh0);
    form->addRow(QStringLiteral("圧縮方法(&M):"), method_);

    compression_ = NewComboBox("compression", page);
    AddChoice(compression_, QStringLiteral("標準"), Compression::Default);
    AddChoice(compression_, QStringLiteral("最高圧縮"), Compression::Best);
    compression_->setToolTip(QStringLiteral("最高圧縮は数倍の時間をかけて、より小さな書庫を作ります。"));
    form->addRow(QStringLiteral("圧縮の強さ(&T):"), compression_);

    headerLevel_ = NewComboBox("headerLevel", page);
    // Header levels are stored as plain ints 0 to 2, and ChosenSettings reads them back with toInt
    // rather than through an enum.
    headerLevel_->addItem(QStringLiteral("レベル 0"), 0);
    headerLevel_->addItem(QStringLiteral("レベル 1"), 1);
    headerLevel_->addItem(QStringLiteral("レベル 2 (推奨)"), 2);
    headerLevel_->setToolTip(QStringLiteral("古いツールで読む書庫でなければ、レベル 2 をお勧めします。"));
    form->addRow(QStringLiteral("ヘッダーレベル(&L):"), headerLevel_);
    return page;
}

void SettingsDialog::ShowSettings(const LibrarySettings &settings) {
    SelectChoice(method_, settings.method);
    SelectChoice(headerLevel_, settings.headerLevel);
    SelectChoice(compression_, settings.compression);
    SelectChoice(nameCharset_, settings.nameCharset);
    SelectChoice(existingFiles_, settings.existingFiles);
    SelectChoice(archiveNames_, settings.archiveNames);
    keepFolders_->setChecked(settings.keepFolders);
}

LibrarySettings SettingsDialog::ChosenSettings() const {
    LibrarySettings settings;
    settings.method = ChosenValue<Method>(method_);
    settings.headerLevel = headerLevel_->currentData().toInt();
    settings.compression = ChosenValue<Compression>(compression_);
    settings.nameCharset = ChosenValue<NewNameCharset>(nameCharset_);
    settings.existingFiles = ChosenValue<ExistingFileAction>(existingFiles_);
    settings.archiveNames = ChosenValue<ArchiveNameCharset>(archiveNames_);
    settings.keepFolders = keepFolders_->isChecked();
    return settings;
}

// A page value outside 0 to 2 is passed to setCurrentIndex unchanged.
void SettingsDialog::OpenPage(SettingsPage page) { pages_->setCurrentIndex(static_cast<int>(page)); }

SettingsPage SettingsDialog::CurrentPage() const { return static_cast<SettingsPage>(pages_->currentIndex()); }

void SettingsDialog::accept() {
    try {
        // When saving throws, the dialog stays open with the user's choices, and the exception's
        // text goes into the warning.
        SaveLibrarySettings(ChosenSettings());
    } catch (const std::exception &e) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("unlha32 の設定"),
                        QStringLiteral("設定を保存できませんでした。\n%1").arg(QString::fromUtf8(e.what())),
                        QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("saveFailed"));
        // The exception's text is shown literally, never as HTML.
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    // The dialog closes as accepted only after the settings were saved.
    QDialog::accept();
}

}  // namespace unlha32
