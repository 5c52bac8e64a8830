// The exported face of libunlha32_ui.so (ui_module.h).
#include "unlha32/ui/ui_module.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

#include "common/display.h"
#include "unlha32/ui/overwrite_question_dialog.h"
#include "unlha32/ui/progress_window.h"
#include "unlha32/ui/show_settings_dialog.h"

#define UNLHA32_UI_EXPORT extern "C" __attribute__((visibility("default")))

UNLHA32_UI_EXPORT int UnlhaUiShowSettingsDialog(std::uintptr_t owner, char *options, std::int32_t mode) {
    return unlha32::ShowSettingsDialog(owner, options, mode);
}

// Asks only inside a Qt Widgets program on its GUI thread with a real
// display: the library never starts an application for a question.
UNLHA32_UI_EXPORT int UnlhaUiAskOverwrite(const char *utf8Path, std::uintptr_t owner) {
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (app == nullptr || QThread::currentThread() != app->thread()) return kUnlhaUiCannotAsk;
    if (!tavnix_common::QtWindowsCanBeSeen(QGuiApplication::platformName().toStdString())) return kUnlhaUiCannotAsk;
    QWidget *parent = owner != 0 ? QWidget::find(static_cast<WId>(owner)) : nullptr;
    if (parent == nullptr) parent = QApplication::activeWindow();
    return unlha32::AskOverwriteWithMessageBox(QString::fromUtf8(utf8Path), parent);
}

// The progress window, under the same terms as the question: a Qt Widgets
// program's GUI thread with a real display.
UNLHA32_UI_EXPORT void *UnlhaUiProgressOpen(std::uintptr_t owner) {
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (app == nullptr || QThread::currentThread() != app->thread()) return nullptr;
    if (!tavnix_common::QtWindowsCanBeSeen(QGuiApplication::platformName().toStdString())) return nullptr;
    QWidget *parent = owner != 0 ? QWidget::find(static_cast<WId>(owner)) : nullptr;
    return new unlha32::ProgressWindow(parent);
}

UNLHA32_UI_EXPORT int UnlhaUiProgressShow(void *window, const UnlhaUiProgressState *state) {
    auto *progress = static_cast<unlha32::ProgressWindow *>(window);
    progress->Update(*state);
    if (!progress->isVisible()) progress->ShowCentred();
    // The work runs on this thread: the window's paint and the user's 中止
    // are taken here.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return progress->StopAsked() ? 1 : 0;
}

UNLHA32_UI_EXPORT void UnlhaUiProgressClose(void *window) {
    auto *progress = static_cast<unlha32::ProgressWindow *>(window);
    progress->hide();
    delete progress;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
}
