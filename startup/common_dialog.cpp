#include "startup/common_dialog.h"

#include "platform/display.h"
#include "platform/process_info.h"

#include <QFileDialog>
#include <QProcess>

namespace tavnix {

QStringList CommonDialog::NameFilters() const {
    QStringList names;
    for (const FileFilter &filter : filters) names << filter.description + QStringLiteral(" (") + filter.pattern + QLatin1Char(')');
    return names;
}

void CommonDialog::ShowSave() {
    if (!HasDisplay()) throw CommonDialogError(NoDisplayErrorNumber, "no display to show the file dialog on");
    QFileDialog dialog(nullptr, dialogTitle, initialDirectory);
    dialog.setObjectName(QStringLiteral("CommonDialog"));
    // Qt's own dialog: the same on every desktop, and drivable in tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(defaultExtension);
    dialog.setNameFilters(NameFilters());
    dialog.selectNameFilter(NameFilters().value(filterIndex > 0 ? filterIndex - 1 : 0));
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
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
        throw CommonDialogError(0, ("cannot start the help viewer " + HelpViewerPath()).toStdString());
}

}  // namespace tavnix
