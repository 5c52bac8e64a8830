#include "startup/common_dialog.h"

#include "platform/display.h"
#include "platform/process_info.h"

#include <QFileDialog>
#include <QComboBox>
#include <QLineEdit>

#include <memory>
#include <QProcess>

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

}  // namespace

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

void CommonDialog::SetUpSaveDialog(QFileDialog &dialog) const {
    dialog.setWindowTitle(dialogTitle);
    dialog.setDirectory(initialDirectory);
    dialog.setObjectName(QStringLiteral("CommonDialog"));
    // Qt's own dialog: the same on every desktop, and drivable in tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(defaultExtension);
    // The descriptions name their patterns already: Qt shows them as they are.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(NameFilters());
    dialog.selectNameFilter(NameFilters().value(filterIndex > 0 ? filterIndex - 1 : 0));
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    KeepNameAcrossFilters(dialog);
}

void CommonDialog::ShowSave() {
    if (!HasDisplay()) throw CommonDialogError(NoDisplayErrorNumber, "ファイルの選択画面を表示できる画面がありません");
    QFileDialog dialog;
    SetUpSaveDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        if (cancelError) throw CommonDialogError(CancelErrorNumber, "cancel");
        return;
    }
    fileName = dialog.selectedFiles().constFirst();
}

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
