#include "archiver/archiver_failure.h"

#include "platform/message_box.h"

namespace tavnix {

QString ArchiverFailureText(const ArchiverRun &run) {
    return QStringLiteral("書庫の操作に失敗しました。") + QStringLiteral("\r\n") + run.output;
}

void ReportArchiverFailure(const ArchiverRun &run) { ShowMessage(ArchiverFailureText(run)); }

}  // namespace tavnix
