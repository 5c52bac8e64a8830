// How a failed archive command is told to the user.
#pragma once

#include "archiver/run_archiver.h"

#include "platform/message_box.h"

#include <QString>

namespace tavnix {

// The library's output without a list's table (headings, dashes, members,
// totals): what is left says what went wrong.
QString WithoutListTable(const QString &output);

// The first line of the failure message, then the library's output (without
// a list's table).
QString ArchiverFailureText(const ArchiverRun &run);

// The library's lines of members or files that failed ("失敗: name : cause"):
// how many, and the reason that most of them share, with the first cause
// that gave it.
struct FailureCount {
    int failed = 0;
    QString commonestCause;
    int commonestTimes = 0;
    bool causeVaries = false;  // the same reason, told of different paths
};
FailureCount CountFailures(const QString &output);

// The failure as a box shows it: a short output whole; a long one as how
// many failed and why, then the library's last line (its totals), with
// every line in the details.
MessageText ArchiverFailureMessage(const ArchiverRun &run);

// Shows ArchiverFailureText in a message box (or on standard error without a
// display).
void ReportArchiverFailure(const ArchiverRun &run);

}  // namespace tavnix
