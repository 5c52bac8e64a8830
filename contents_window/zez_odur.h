// The contents window as the program shows it.
#pragma once

#include "contents_window/zez_odur_services.h"

namespace tavnix {

// The real services: RunArchiver, the library's settings dialog and version,
// the program's message boxes.
ZezOdurServices DefaultZezOdurServices();

// Loads the window over CommandLine and ListingText (which the load step uses
// up), shows it modally and returns when it has been closed.
void ShowZezOdurModal();

// True when the last window's extraction failed or the library could not be
// called; the program then ends with a failure status.
bool ZezOdurExtractionFailed();

}  // namespace tavnix
