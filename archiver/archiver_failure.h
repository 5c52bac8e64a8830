// How a failed archive command is told to the user.
#pragma once

#include "archiver/run_archiver.h"

#include <QString>

namespace tavnix {

// The first line of the failure message, then the library's output.
QString ArchiverFailureText(const ArchiverRun &run);

// Shows ArchiverFailureText in a message box (or on standard error without a
// display).
void ReportArchiverFailure(const ArchiverRun &run);

}  // namespace tavnix
