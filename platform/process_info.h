// What the program knows about its own process.
#pragma once

#include <QString>
#include <QStringList>

namespace tavnix {

// The command-line argument text: the arguments joined by single blanks, an
// argument that contains a blank wrapped in double quotes.
QString JoinArguments(const QStringList &arguments);

// The running executable's directory (no trailing separator) and its base
// name without extension, from the executable itself (/proc/self/exe).
QString ExecutableDirectory();
QString ExecutableBaseName();

}  // namespace tavnix
