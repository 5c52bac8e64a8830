/*
 * Defines the five shared strings; each starts empty and lives until exit.
 */
#include "archiver/module_strings.h"

namespace tavnix {

QString CommandLine;
QString ListingText;
QString ArchiverCommand;
QString ArchiverOutput;
QString OptionText;

}  // namespace tavnix
