#include "contents_window/extract_command.h"

#include "platform/process_info.h"

namespace tavnix {

namespace {

// The archive path is quoted when its first non-blank character is a quote.
bool IsQuotedPath(const QString &archiveText) {
    for (const QChar c : archiveText) {
        if (c != QLatin1Char(' ')) return c == QLatin1Char('"');
    }
    return false;
}

}  // namespace

QString ArchiveText(const QString &commandLine) { return commandLine.mid(1); }

QString DirectoryText(const QString &archiveText, QChar separator) {
    const qsizetype last = archiveText.lastIndexOf(separator);
    // Never left out: the library would take the first selected name as the
    // folder when it ends in a separator.
    if (last < 0) return QStringLiteral(".") + separator;
    QString directory = archiveText.left(last + 1);
    // Cut inside the quotes, the directory still holds the opening quote
    // alone; close it.
    if (IsQuotedPath(archiveText) && directory.count(QLatin1Char('"')) % 2 == 1)
        directory += QLatin1Char('"');
    return directory;
}

QString SelectionText(const QList<ListEntry> &entries) {
    QString selection;
    for (const ListEntry &entry : entries) {
        if (entry.selected) selection += QLatin1Char(' ') + entry.text;
    }
    return selection;
}

namespace {

// "E", the archive text, one blank, the folder word, the selection.
std::optional<QString> ExtractCommandWith(const QString &commandLine, const QString &directoryText,
                                          const QList<ListEntry> &entries) {
    if (entries.isEmpty()) return std::nullopt;
    return QStringLiteral("E") + ArchiveText(commandLine) + QLatin1Char(' ') + directoryText + SelectionText(entries);
}

}  // namespace

std::optional<QString> ExtractCommand(const QString &commandLine,
                                      const QList<ListEntry> &entries, QChar separator) {
    return ExtractCommandWith(commandLine, DirectoryText(ArchiveText(commandLine), separator), entries);
}

std::optional<QString> ExtractCommandInto(const QString &commandLine, const QString &folder,
                                          const QList<ListEntry> &entries) {
    return ExtractCommandWith(commandLine, FolderWord(folder), entries);
}

QString FolderWord(const QString &folder) {
    return QuoteCommandWord(folder.endsWith(PathSeparator) ? folder : folder + PathSeparator);
}

QString DirectoryPath(const QString &directoryText) {
    const std::optional<QStringList> words = SplitCommandWords(directoryText);
    if (words && !words->isEmpty()) return words->front();
    return directoryText.trimmed();  // a quote left open: the text as it stands
}

}  // namespace tavnix
