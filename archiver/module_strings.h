// The program's whole shared state: five strings, empty at start, alive until
// the process ends.
#pragma once

#include <QString>

namespace tavnix {

extern QString CommandLine;      // the whole argument text, set once at start-up
extern QString ListingText;      // the list output, consumed by the listing parser
extern QString ArchiverCommand;  // the current command, inside RunArchiver only
extern QString ArchiverOutput;   // the last output, inside RunArchiver only
extern QString OptionText;       // the settings dialog's option buffer, passed empty

}  // namespace tavnix
