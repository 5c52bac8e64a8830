/*
 * Bridges Qt strings to the shared command-word splitter and quoter by converting through
 * std::string, turns local file URIs given as arguments into plain paths, and finds the running
 * executable by resolving /proc/self/exe.
 */
#include "platform/process_info.h"

#include "common/command_words.h"

#include <string>
#include <vector>

#include <QFileInfo>

namespace tavnix {

std::optional<QStringList> SplitCommandWords(const QString &line) {
    // toStdString encodes as UTF-8 and fromStdString decodes UTF-8, so each word comes back with
    // the characters it went in with.
    const std::optional<std::vector<std::string>> words = tavnix_common::SplitCommandLine(line.toStdString());
    if (!words) return std::nullopt;
    QStringList list;
    for (const std::string &word : *words) list << QString::fromStdString(word);
    return list;
}

QString QuoteCommandWord(const QString &word) {
    return QString::fromStdString(tavnix_common::QuoteCommandWord(word.toStdString()));
}

QString ArgumentText(const QByteArray &argument) {
    static const QByteArray kFileScheme = QByteArrayLiteral("file://");
    if (argument.startsWith(kFileScheme)) {
        const QByteArray rest = argument.mid(kFileScheme.size());
        const qsizetype slash = rest.indexOf('/');
        const QByteArray host = slash < 0 ? rest : rest.left(slash);
        if (slash >= 0 && (host.isEmpty() || host == "localhost")) {
            const QByteArray path = QByteArray::fromPercentEncoding(rest.mid(slash));
            // A NUL would end the path early wherever it is used: no file has one.
            if (!path.contains('\0')) return QString::fromLocal8Bit(path);
        }
    }
    // Any argument not taken as a local URI is returned verbatim, including a URI whose decoded
    // path holds a NUL.
    return QString::fromLocal8Bit(argument);
}

QString JoinArguments(const QStringList &arguments) {
    QStringList parts;
    parts.reserve(arguments.size());
    for (const QString &argument : arguments) parts << QuoteCommandWord(argument);
    return parts.join(QLatin1Char(' '));
}

namespace {
// canonicalFilePath follows the /proc link to the real file; when it cannot be resolved it returns
// an empty string, and both results below are then empty too.
QFileInfo Executable() { return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()); }
}  // namespace

QString ExecutableDirectory() { return Executable().absolutePath(); }

QString ExecutableBaseName() { return Executable().completeBaseName(); }

}  // namespace tavnix
