// tavnix-help: shows a TAVNIX help file (HTML) in a window of its own.
//   tavnix-help FILE [--contents]
// With --contents it opens at the contents topic (the anchor "contents").
#include <QApplication>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <cstdio>

#include "platform/qt_program_arguments.h"

int main(int argc, char **argv) {
    // The help file's path is ours to read: Qt gets only the program's name.
    tavnix::QtProgramArguments qtArguments(argv[0]);
    QApplication application(qtArguments.Count(), qtArguments.Values());
    QString file;
    bool contents = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QStringLiteral("--contents"))
            contents = true;
        else
            file = argument;
    }
    if (file.isEmpty() || !QFileInfo(file).isReadable()) {
        std::fprintf(stderr, "tavnix-help: ヘルプファイル %s を開けません。\n", file.toLocal8Bit().constData());
        return 1;
    }
    QTextBrowser browser;
    browser.setObjectName(QStringLiteral("HelpBrowser"));
    browser.setOpenExternalLinks(true);
    browser.resize(640, 520);
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    // The help file is HTML whatever its extension says.
    browser.setSource(url, QTextDocument::HtmlResource);
    if (contents) browser.scrollToAnchor(QStringLiteral("contents"));
    browser.setWindowTitle(browser.documentTitle().isEmpty() ? QStringLiteral("TAVNIX ヘルプ") : browser.documentTitle());
    browser.show();
    return application.exec();
}
