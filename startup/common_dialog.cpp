#include "startup/common_dialog.h"

#include "platform/display.h"
#include "platform/process_info.h"

#include <QFileDialog>
#include <QComboBox>
#include <QLineEdit>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <memory>
#include <optional>

namespace tavnix {

namespace {

// Qt's save dialog gives the name the suffix of a filter the user picks; the
// name typed or proposed is the user's, and stays as it is. The name is
// followed as it changes, except while a filter is being picked.
void KeepNameAcrossFilters(QFileDialog &dialog) {
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    if (edit == nullptr || types == nullptr) return;
    struct State {
        QString name;
        bool picking = false;
    };
    auto state = std::make_shared<State>(State{edit->text(), false});
    QObject::connect(edit, &QLineEdit::textChanged, &dialog, [state](const QString &text) {
        if (!state->picking) state->name = text;
    });
    QObject::connect(types, &QComboBox::currentIndexChanged, &dialog, [state] { state->picking = true; });
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [edit, state] {
        if (edit->text() != state->name) edit->setText(state->name);
        state->picking = false;
    });
}

// Qt's file dialog, except that a name with double quotes in the name box
// is the one name it says, not a list of names.
class LiteralNameFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The path chosen by a name that Qt would have read as a list; empty
    // when Qt's own reading was used.
    QString literalChoice() const { return literalChoice_; }

    void accept() override {
        auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString typed = edit != nullptr ? edit->text() : QString();
        if (!typed.contains(QLatin1Char('"'))) {
            QFileDialog::accept();
            return;
        }
        const QString path = LiteralTypedPath(directory().absolutePath(), typed);
        const QFileInfo info(path);
        if (info.isDir()) {
            setDirectory(path);
            edit->clear();
            return;
        }
        if (fileMode() == QFileDialog::ExistingFile && !info.exists()) return;
        literalChoice_ = path;
        QDialog::accept();
    }

private:
    QString literalChoice_;
};

// The file the user chose in `dialog`, or nothing when the dialog was left.
std::optional<QString> RunFileDialog(LiteralNameFileDialog &dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    if (!dialog.literalChoice().isEmpty()) return dialog.literalChoice();
    if (dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

QString LiteralTypedPath(const QString &folder, const QString &typed) {
    return QDir::isAbsolutePath(typed) ? QDir::cleanPath(typed) : QDir(folder).absoluteFilePath(typed);
}

QStringList CommonDialog::NameFilters() const {
    QStringList names;
    for (const FileFilter &filter : filters) {
        // "*.*" means every file, as it always has on the system these
        // filters come from; to Qt it would mean names with a dot.
        const QString pattern = filter.pattern == QLatin1String("*.*") ? QStringLiteral("*") : filter.pattern;
        names << filter.description + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return names;
}

void CommonDialog::SetUpDialog(QFileDialog &dialog) const {
    dialog.setWindowTitle(dialogTitle);
    dialog.setDirectory(initialDirectory);
    dialog.setObjectName(QStringLiteral("CommonDialog"));
    // Qt's own dialog: the same on every desktop, and drivable in tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The descriptions name their patterns already: Qt shows them as they are.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(NameFilters());
    dialog.selectNameFilter(NameFilters().value(filterIndex > 0 ? filterIndex - 1 : 0));
}

void CommonDialog::SetUpSaveDialog(QFileDialog &dialog) const {
    SetUpDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(defaultExtension);
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    KeepNameAcrossFilters(dialog);
}

void CommonDialog::SetUpOpenDialog(QFileDialog &dialog) const {
    SetUpDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
}

void CommonDialog::Show(void (CommonDialog::*setUp)(QFileDialog &) const) {
    if (!HasDisplay()) throw CommonDialogError(NoDisplayErrorNumber, "ファイルの選択画面を表示できる画面がありません");
    LiteralNameFileDialog dialog;
    (this->*setUp)(dialog);
    const std::optional<QString> chosen = RunFileDialog(dialog);
    if (!chosen) {
        if (cancelError) throw CommonDialogError(CancelErrorNumber, "cancel");
        return;
    }
    fileName = *chosen;
}

void CommonDialog::ShowSave() { Show(&CommonDialog::SetUpSaveDialog); }

void CommonDialog::ShowOpen() { Show(&CommonDialog::SetUpOpenDialog); }

QString HelpViewerPath() { return ExecutableDirectory() + QStringLiteral("/tavnix-help"); }

void CommonDialog::ShowHelp() {
    QStringList arguments{helpFile};
    if (helpCommand == HelpContents) arguments << QStringLiteral("--contents");
    // The viewer outlives us: it must not write into our standard streams,
    // which may be pipes that close when we end.
    QProcess viewer;
    viewer.setProgram(HelpViewerPath());
    viewer.setArguments(arguments);
    viewer.setStandardInputFile(QProcess::nullDevice());
    viewer.setStandardOutputFile(QProcess::nullDevice());
    viewer.setStandardErrorFile(QProcess::nullDevice());
    if (!viewer.startDetached())
        throw CommonDialogError(0, QStringLiteral("ヘルプビューア %1 を起動できません。").arg(HelpViewerPath()).toStdString());
}

}  // namespace tavnix
