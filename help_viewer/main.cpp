// tavnix-help: shows a TAVNIX help file (HTML) in a window of its own.
//   tavnix-help FILE [--contents]
// With --contents it opens at the contents topic (the anchor "contents").
#include <QApplication>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <cstdio>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments().mid(1);
    QString file;
    bool contents = false;
    for (const QString &argument : arguments) {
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
