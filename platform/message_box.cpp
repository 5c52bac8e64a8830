#include "platform/message_box.h"

#include "platform/display.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace tavnix {

void ShowMessage(const QString &text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!HasDisplay() || qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(ApplicationTitle), shown.toLocal8Bit().constData());
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle, shown, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("TavnixMessage"));
    box.exec();
}

}  // namespace tavnix
