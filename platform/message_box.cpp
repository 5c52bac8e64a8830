#include "platform/message_box.h"

#include "platform/display.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <cstdio>

namespace tavnix {

namespace {

QString OneLineBreak(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace

MessageText SplitLongMessage(const QString &text) {
    const QString plain = OneLineBreak(text);
    const QStringList lines = plain.split(QLatin1Char('\n'));
    if (lines.size() <= kMessageLinesShown) return {plain, {}};
    return {lines.mid(0, kMessageLinesShown - 1).join(QLatin1Char('\n')) + QStringLiteral("\n…"), plain};
}

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageText &message) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, ApplicationTitle, OneLineBreak(message.summary),
                                             QMessageBox::Ok);
    box->setObjectName(QStringLiteral("TavnixMessage"));
    // Messages hold paths and member names: never read as HTML.
    box->setTextFormat(Qt::PlainText);
    // The details area scrolls; the box itself stays the size of its summary.
    if (!message.details.isEmpty()) box->setDetailedText(OneLineBreak(message.details));
    return box;
}

void ShowMessage(const MessageText &message) {
    if (!HasDisplay() || qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) {
        QString shown = OneLineBreak(message.summary);
        if (!message.details.isEmpty()) shown += QStringLiteral("\n") + OneLineBreak(message.details);
        std::fprintf(stderr, "%s: %s\n", qPrintable(ApplicationTitle), shown.toLocal8Bit().constData());
        return;
    }
    MakeMessageBox(message)->exec();
}

void ShowMessage(const QString &text) {
    if (!HasDisplay() || qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) {
        ShowMessage(MessageText{text, {}});
        return;
    }
    ShowMessage(SplitLongMessage(text));
}

}  // namespace tavnix
