#include "startup/dispatch.h"

#include "platform/process_info.h"

#include <QFileInfo>

namespace tavnix {

Operation ChooseOperation(const QString &commandLine) {
    if (commandLine.isEmpty()) return Operation::NoArgument;
    switch (commandLine.at(0).unicode()) {
    case u'L': return Operation::List;
    case u'E': return Operation::Extract;
    case u'A': return Operation::MessageOnly;
    default: return Operation::Pack;
    }
}

QString FirstToken(const QString &commandLine) {
    if (commandLine.startsWith(QLatin1Char('"'))) {
        // A quoted path as the library reads it, doubled quotes and all.
        const std::optional<QStringList> words = SplitCommandWords(commandLine);
        if (words && !words->isEmpty()) return words->front();
        // A quote left open: up to the next quote, or the end.
        const qsizetype closing = commandLine.indexOf(QLatin1Char('"'), 1);
        return closing < 0 ? commandLine.mid(1) : commandLine.mid(1, closing - 1);
    }
    const qsizetype blank = commandLine.indexOf(QLatin1Char(' '));
    return blank < 0 ? commandLine : commandLine.left(blank);
}

QString ProposedArchiveName(const QString &firstToken) {
    const qsizetype dot = firstToken.indexOf(QLatin1Char('.'));
    return (dot < 0 ? firstToken : firstToken.left(dot)) + QStringLiteral(".lzh");
}

namespace {

// The paths of a command line as the library reads them, made absolute and
// clean so that two spellings of one path compare equal.
QStringList InputPaths(const QString &commandLine) {
    QStringList paths;
    // A quote left open gives none: the library refuses the line anyway.
    for (const QString &word : SplitCommandWords(commandLine).value_or(QStringList{}))
        paths << QFileInfo(word).absoluteFilePath();
    return paths;
}

}  // namespace

QString ArchiveNameApartFromInputs(const QString &proposed, const QString &commandLine) {
    const QStringList inputs = InputPaths(commandLine);
    const QString stem = proposed.endsWith(QStringLiteral(".lzh")) ? proposed.chopped(4) : proposed;
    QString name = proposed;
    for (int n = 2; inputs.contains(QFileInfo(name).absoluteFilePath()); ++n)
        name = QStringLiteral("%1 (%2).lzh").arg(stem).arg(n);
    return name;
}

QString PackCommand(const QString &chosenPath, const QString &commandLine) {
    return QStringLiteral("A ") + QuoteCommandWord(chosenPath) + QLatin1Char(' ') + commandLine;
}

QString MessageOnlyText(const QString &commandLine) { return QStringLiteral("圧縮") + commandLine; }

QString NoArgumentText() {
    return QStringLiteral("現在のﾊﾞｰｼﾞｮﾝはｽﾀﾝﾄﾞｱﾛｰﾝの実行はｻﾎﾟｰﾄしておりません。") + QStringLiteral("\r\n") +
           QStringLiteral("将来のﾊﾞｰｼﾞｮﾝにご期待下さい。");
}

QString HelpFilePath(const QString &executableDirectory, const QString &baseName) {
    QString path = executableDirectory;
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path + baseName + QStringLiteral(".HLP");
}

}  // namespace tavnix
