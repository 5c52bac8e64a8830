// The start-up handler's decisions, as plain functions over the command line.
#pragma once

#include <QString>

namespace tavnix {

enum class Operation {
    NoArgument,   // empty command line: the message, then the help file
    List,         // "L": list in the contents window
    Extract,      // "E": extract with no window
    MessageOnly,  // "A": a message and nothing more
    Pack,         // anything else: pack the named files
};

// The verb is the first character, upper case only.
Operation ChooseOperation(const QString &commandLine);

// The pack flow's first token: the text before the first blank. A token that
// begins with a double quote runs to the closing quote and loses its quotes,
// so that a first path holding blanks is taken whole.
QString FirstToken(const QString &commandLine);

// The proposed archive name: the first token cut at its first dot (even one
// inside a folder name), then ".lzh".
QString ProposedArchiveName(const QString &firstToken);

// `proposed`, or where that is one of the paths on `commandLine` (packing
// a.lzh would propose a.lzh itself), the first of "a (2).lzh", "a (3).lzh"...
// that is none of them.
QString ArchiveNameApartFromInputs(const QString &proposed, const QString &commandLine);

// "A " + chosen path + " " + the whole command line; the chosen path goes in
// double quotes when it holds a blank.
QString PackCommand(const QString &chosenPath, const QString &commandLine);

// The verb "A" message: "圧縮" followed directly by the command line.
QString MessageOnlyText(const QString &commandLine);

// The two-line message of the no-argument flow.
QString NoArgumentText();

// The executable's directory, a separator unless it already ends in one, the
// base name as it is, then ".HLP".
QString HelpFilePath(const QString &executableDirectory, const QString &baseName);

}  // namespace tavnix
