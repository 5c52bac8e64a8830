// Driving Qt widgets in tests as a user does, whatever the fonts and the
// style make of their sizes. Header only: the tests that include it link Qt.
#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

namespace unlha32::test {

// Brings the tab page that holds `widget` to the front, as a click on its
// tab would.
inline void ShowPageOf(QWidget *widget) {
    for (QWidget *w = widget; w != nullptr; w = w->parentWidget()) {
        for (QWidget *up = w->parentWidget(); up != nullptr; up = up->parentWidget()) {
            auto *tabs = qobject_cast<QTabWidget *>(up);
            if (tabs == nullptr) continue;
            if (const int index = tabs->indexOf(w); index >= 0) tabs->setCurrentIndex(index);
            break;
        }
    }
}

// The text a tooltip shows, read as a tooltip reads it: as HTML when it
// might be, else as it is.
inline QString ToolTipText(const QString &tooltip) {
    QTextDocument document;
    if (Qt::mightBeRichText(tooltip)) document.setHtml(tooltip);
    else document.setPlainText(tooltip);
    return document.toPlainText();
}

// Toggles a check box from the keyboard, on its page, with the focus on it.
inline void Toggle(QAbstractButton *box) {
    ShowPageOf(box);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
}

// Delivers every event that is already waiting, so that a test can assert
// that something did not happen without waiting an arbitrary time.
inline void DeliverPendingEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace unlha32::test
