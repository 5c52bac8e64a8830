// Turns the library's list output into the member names shown in the list.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavnix {

// Reads the list output the way the window always has:
//  - lines end in LF (the CR stays on the line);
//  - every line after the first loses its first character, because each line
//    is cut off together with the one character that follows its LF;
//  - lines are passed over up to and including the first one that begins
//    with "-", then the first space-delimited word of each following line is
//    a member name, until a line beginning with "-"; a line is examined only
//    when another LF follows it.
// `listingText` is used up: afterwards it holds only what was never taken.
// Returns std::nullopt when the text holds no LF at all: the list is then to
// be left exactly as it was (and the text is unchanged). Otherwise returns the
// names in output order; an empty result means the list is to be cleared.
// No length limit: a list of any size parses the same way.
std::optional<QStringList> ParseListing(QString &listingText);

}  // namespace tavnix
