/*
 * Shows the settings dialog for a caller that may have no Qt of its own: ApplicationScope makes or
 * borrows the QApplication, the stored settings are loaded, and the page is picked from `mode`. A
 * window of this process becomes the Qt parent. A native id from another process is wrapped as a
 * foreign QWindow, set as transient parent, and centred over using X11's report of its rectangle.
 */
#include "unlha32/ui/show_settings_dialog.h"

#include "unlha32/api/unlha32.h"

#include <memory>
#include <optional>
#include <string>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "unlha32/ui/application_scope.h"
#include "unlha32/ui/settings_dialog.h"
#include "common/x11_connection.h"
#include "unlha32/settings/settings_file.h"

namespace unlha32 {

namespace {

QString SettingsFileText() {
    std::optional<std::string> path = SettingsFilePath();
    return path ? QString::fromLocal8Bit(path->c_str()) : QString();
}

// Centres `dialog` over a window of another process, as far as the window
// system tells where that window is.
void CentreOverForeignWindow(QWidget &dialog, std::uintptr_t owner) {
    // Only X11 can report another process's window rectangle; other platforms keep Qt's own
    // placement.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    std::optional<tavnix_common::ScreenRect> ownerRect = tavnix_common::X11Connection().WindowRect(static_cast<std::uint32_t>(owner));
    if (!ownerRect || ownerRect->width <= 0 || ownerRect->height <= 0) return;
    // Lays the dialog out first, so that size() is its real size.
    dialog.adjustSize();
    const QRect ownerFrame(ownerRect->x, ownerRect->y, ownerRect->width, ownerRect->height);
    QRect frame(QPoint(0, 0), dialog.size());
    // E.g. an owner at 150,100 sized 800x600 has centre 549,399, so a 400x300 dialog is moved to
    // 350,250.
    frame.moveCenter(ownerFrame.center());
    dialog.move(frame.topLeft());
}

}  // namespace

int ShowSettingsDialog(std::uintptr_t owner, char *, std::int32_t mode) {
    try {
        ApplicationScope application;
        if (!application.Usable()) return UNLHA32_DIALOG_NO_DISPLAY;

        // A child widget's id is lifted to its top-level window, which the dialog is then modal to
        // and centred over.
        QWidget *ownerWidget = owner != 0 ? QWidget::find(static_cast<WId>(owner)) : nullptr;
        if (ownerWidget != nullptr) ownerWidget = ownerWidget->window();

        // Declared before the dialog, so that it outlives the dialog's window.
        std::unique_ptr<QWindow> foreignOwner;
        // QDialog centres itself over a parent widget when it is shown.
        SettingsDialog dialog(LoadLibrarySettings(), SettingsFileText(), ownerWidget);
        dialog.OpenPage(PageForMode(mode));

        if (ownerWidget == nullptr && owner != 0) {
            foreignOwner.reset(QWindow::fromWinId(static_cast<WId>(owner)));
            if (foreignOwner != nullptr) {
                dialog.winId();  // makes the dialog's QWindow
                dialog.windowHandle()->setTransientParent(foreignOwner.get());
                CentreOverForeignWindow(dialog, owner);
            }
        }
        dialog.setWindowModality(ownerWidget != nullptr || foreignOwner != nullptr ? Qt::WindowModal
                                                                                   : Qt::ApplicationModal);
        // Saving on OK happens in accept(), so exec()'s result is not needed.
        dialog.exec();
        return UNLHA32_DIALOG_CLOSED;
    } catch (...) {
        return UNLHA32_DIALOG_FAILED;
    }
}

}  // namespace unlha32
