// What the program knows about its own process.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavnix {

// `word` as a command line of the archiver library carries it: as it is, or
// in double quotes with its own double quotes doubled when it holds a blank,
// a tab, a line break or a quote (the library's own rule, so that the
// library reads back exactly the path the user named).
QString QuoteCommandWord(const QString &word);

// The words of a command line as the library reads them; nothing for a quote
// left open.
std::optional<QStringList> SplitCommandWords(const QString &line);

// One argument of the program as the path or word it stands for: a local
// file URI ("file:///...", as file managers hand over a selection when asked
// for URIs, which hold no blank, quote or line end and never begin with '-')
// as the path it names, its percent escapes read as the file name's bytes;
// anything else as it is, in the locale's character set.
QString ArgumentText(const QByteArray &argument);

// The command-line argument text: the arguments joined by single blanks,
// each quoted by QuoteCommandWord.
QString JoinArguments(const QStringList &arguments);

// The running executable's directory (no trailing separator) and its base
// name without extension, from the executable itself (/proc/self/exe).
QString ExecutableDirectory();
QString ExecutableBaseName();

}  // namespace tavnix
