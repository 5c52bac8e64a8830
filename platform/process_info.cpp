#include "platform/process_info.h"

#include <QFileInfo>

namespace tavnix {

QString JoinArguments(const QStringList &arguments) {
    QStringList parts;
    parts.reserve(arguments.size());
    for (const QString &argument : arguments) {
        if (argument.contains(QLatin1Char(' ')))
            parts << QLatin1Char('"') + argument + QLatin1Char('"');
        else
            parts << argument;
    }
    return parts.join(QLatin1Char(' '));
}

namespace {
QFileInfo Executable() { return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()); }
}  // namespace

QString ExecutableDirectory() { return Executable().absolutePath(); }

QString ExecutableBaseName() { return Executable().completeBaseName(); }

}  // namespace tavnix
