/*
 * Shows the overwrite question as a modal Qt message box and maps the button pressed to an answer.
 * The exported UnlhaQtAskOverwrite first checks that a QApplication is running on this thread with
 * a real platform, then picks the parent window.
 */
#include "unlha32/api/qt_overwrite_question.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QWidget>

namespace unlha32 {

int AskOverwriteWithMessageBox(const QString &path, QWidget *parent) {
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QStringLiteral("上書きの確認"));
    box.setText(QStringLiteral("「%1」は既にあります。書庫のファイルで上書きしますか?").arg(path));
    QPushButton *overwrite = box.addButton(QStringLiteral("上書き(&Y)"), QMessageBox::YesRole);
    QPushButton *skip = box.addButton(QStringLiteral("スキップ(&N)"), QMessageBox::NoRole);
    QPushButton *all = box.addButton(QStringLiteral("すべて上書き(&A)"), QMessageBox::YesRole);
    QPushButton *cancel = box.addButton(QStringLiteral("中止"), QMessageBox::RejectRole);
    // Object names give each button a fixed handle, for example so a test can find it.
    overwrite->setObjectName(QStringLiteral("overwrite"));
    skip->setObjectName(QStringLiteral("skip"));
    all->setObjectName(QStringLiteral("overwriteAll"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // Keeping the file is the safe answer for Enter and for Escape alike.
    box.setDefaultButton(skip);
    box.setEscapeButton(skip);
    box.exec();
    // Anything but the three other buttons, Escape included, counts as skip.
    QAbstractButton *clicked = box.clickedButton();
    if (clicked == overwrite) return kUnlhaQtOverwrite;
    if (clicked == all) return kUnlhaQtOverwriteAll;
    if (clicked == cancel) return kUnlhaQtCancel;
    return kUnlhaQtSkip;
}

}  // namespace unlha32

extern "C" int UnlhaQtAskOverwrite(const char *utf8Path, std::uintptr_t owner) {
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    // Widgets may only be shown from the GUI thread, so a call from another thread, or from a
    // non-widget application, cannot ask.
    if (app == nullptr || QThread::currentThread() != app->thread()) return kUnlhaQtCannotAsk;
    const QString platform = QGuiApplication::platformName();
    // These platforms have no display a person can see, so a box would wait for no one.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return kUnlhaQtCannotAsk;
    // A window id that names none of this program's widgets falls back to the active window, which
    // may itself be null, leaving the box unowned.
    QWidget *parent = owner != 0 ? QWidget::find(static_cast<WId>(owner)) : nullptr;
    if (parent == nullptr) parent = QApplication::activeWindow();
    return unlha32::AskOverwriteWithMessageBox(QString::fromUtf8(utf8Path), parent);
}
