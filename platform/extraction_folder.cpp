#include "platform/extraction_folder.h"

#include "platform/display.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

#include <unistd.h>

#include <cerrno>

namespace tavnix {

bool FolderTakesNewFiles(const QString &folder) {
    const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (::access(path.constData(), W_OK | X_OK) == 0) return true;
    // Only a folder that refuses counts: one that is not there is the
    // library's to create or to report.
    return errno != EACCES && errno != EROFS && errno != EPERM;
}

QString AskForExtractionFolder(const QString &unwritable) {
    QFileDialog dialog(nullptr, QStringLiteral("展開先のフォルダーを選んでください (%1 には書き込めません)").arg(unwritable),
                       QDir::homePath());
    dialog.setObjectName(QStringLiteral("ExtractionFolderDialog"));
    // Qt's own dialog: the same on every desktop, in the program's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

FolderChoice ExtractionFolderFor(const QString &folder) {
    if (FolderTakesNewFiles(folder)) return {FolderChoice::AsIs, folder};
    if (!HasDisplay()) return {FolderChoice::NoDisplay, folder};
    const QString chosen = AskForExtractionFolder(folder);
    if (chosen.isEmpty()) return {FolderChoice::Cancelled, folder};
    return {FolderChoice::Chosen, chosen};
}

QString UnwritableFolderText(const QString &folder) {
    return QStringLiteral("書庫のあるフォルダー %1 にはファイルを作れません (読み込み専用の場所か、書き込む権限がありません)。\r\n"
                          "展開先のフォルダーを選ぶには画面が必要です。unlha E 書庫 展開先/ で展開先を指定できます。")
        .arg(folder);
}

}  // namespace tavnix
