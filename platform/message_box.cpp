#include "platform/message_box.h"

#include "platform/display.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QStringList>
#include <cstdio>

namespace tavnix {

namespace {

// The details area: room for about twenty lines of a member's path, and
// still within a 640x480 screen with the box around it.
constexpr int kDetailsWidth = 560;
constexpr int kDetailsHeight = 280;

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
    if (!message.details.isEmpty()) {
        box->setDetailedText(OneLineBreak(message.details));
        if (auto *details = box->findChild<QTextEdit *>()) details->setMinimumSize(kDetailsWidth, kDetailsHeight);
        // Once the details are open, Enter still closes the box: the button
        // that opens them never becomes the default.
        for (QPushButton *button : box->findChildren<QPushButton *>()) {
            if (box->buttonRole(button) != QMessageBox::AcceptRole) button->setAutoDefault(false);
        }
    }
    box->setDefaultButton(QMessageBox::Ok);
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
