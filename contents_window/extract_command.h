// The extract command that the contents window hands to the archiver: "E",
// the archive text, one blank, the archive's directory, then one blank and the
// name of each selected member, in list order.
#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <optional>

namespace tavnix {

// The separator the archive's directory is cut back to: the platform's own.
#ifdef _WIN32
inline constexpr QChar PathSeparator = u'\\';
#else
inline constexpr QChar PathSeparator = u'/';
#endif

// One entry of the list as the command sees it.
struct ListEntry {
    QString text;
    bool selected = false;
};

// The command line from its second character on: for "L <path>" the blank and
// the path. The leading blank stays.
QString ArchiveText(const QString &commandLine);

// The archive text cut back to its last separator, which stays; "./" when it
// holds none (the archive is in the current folder), so that the folder word
// is always there and no member name can take its place. When the archive path is in double quotes, the directory is
// closed with a quote of its own, so that it reaches the library as one
// argument rather than as an unterminated quote.
QString DirectoryText(const QString &archiveText, QChar separator = PathSeparator);

// One blank and the text of each selected entry, in list order.
QString SelectionText(const QList<ListEntry> &entries);

// The whole extract command, or std::nullopt when the list is empty (then
// nothing is extracted). With entries but none selected, the command names
// no members, and the library extracts them all.
std::optional<QString> ExtractCommand(const QString &commandLine,
                                      const QList<ListEntry> &entries,
                                      QChar separator = PathSeparator);

// The same into another folder (the archive's own takes no new files).
std::optional<QString> ExtractCommandInto(const QString &commandLine, const QString &folder,
                                          const QList<ListEntry> &entries);

// `folder` as the folder word of an extract command: ending in the
// separator, quoted as the library reads it back.
QString FolderWord(const QString &folder);

// The folder that DirectoryText names, as a path (quotes read as the
// library reads them).
QString DirectoryPath(const QString &directoryText);

}  // namespace tavnix
