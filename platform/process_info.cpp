#include "platform/process_info.h"

#include "unlha32/dispatch/command_line.h"

#include <QFileInfo>

namespace tavnix {

QString QuoteCommandWord(const QString &word) {
    return QString::fromStdString(unlha32::QuoteCommandWord(word.toStdString()));
}

QString JoinArguments(const QStringList &arguments) {
    QStringList parts;
    parts.reserve(arguments.size());
    for (const QString &argument : arguments) parts << QuoteCommandWord(argument);
    return parts.join(QLatin1Char(' '));
}

namespace {
QFileInfo Executable() { return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()); }
}  // namespace

QString ExecutableDirectory() { return Executable().absolutePath(); }

QString ExecutableBaseName() { return Executable().completeBaseName(); }

}  // namespace tavnix
