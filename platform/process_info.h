// What the program knows about its own process.
#pragma once

#include <QString>
#include <QStringList>

namespace tavnix {

// `word` as a command line of the archiver library carries it: as it is, or
// in double quotes with its own double quotes doubled when it holds a blank,
// a tab, a line break or a quote (the library's own rule, so that the
// library reads back exactly the path the user named).
QString QuoteCommandWord(const QString &word);

// The command-line argument text: the arguments joined by single blanks,
// each quoted by QuoteCommandWord.
QString JoinArguments(const QStringList &arguments);

// The running executable's directory (no trailing separator) and its base
// name without extension, from the executable itself (/proc/self/exe).
QString ExecutableDirectory();
QString ExecutableBaseName();

}  // namespace tavnix
