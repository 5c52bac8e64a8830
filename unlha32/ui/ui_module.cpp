// The exported face of libunlha32_ui.so (ui_module.h).
#include "unlha32/ui/ui_module.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

#include "unlha32/platform/display.h"
#include "unlha32/ui/overwrite_question_dialog.h"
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
    if (!unlha32::QtWindowsCanBeSeen(QGuiApplication::platformName().toStdString())) return kUnlhaUiCannotAsk;
    QWidget *parent = owner != 0 ? QWidget::find(static_cast<WId>(owner)) : nullptr;
    if (parent == nullptr) parent = QApplication::activeWindow();
    return unlha32::AskOverwriteWithMessageBox(QString::fromUtf8(utf8Path), parent);
}
