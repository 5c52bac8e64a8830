#include "archiver/archiver_failure.h"

#include "platform/message_box.h"

#include <QStringList>

namespace tavnix {

namespace {

bool IsDashLine(const QString &line) {
    const QString trimmed = line.trimmed();
    return trimmed.size() >= 10 && trimmed.count(QLatin1Char('-')) == trimmed.size();
}

}  // namespace

QString WithoutListTable(const QString &output) {
    QStringList lines = output.split(QStringLiteral("\r\n"));
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!IsDashLine(lines[i])) continue;
        if (first < 0) first = i;
        last = i;
    }
    if (first < 0) return output;
    // The headings above the first dashes, the totals below the last.
    const qsizetype from = first > 0 ? first - 1 : first;
    const qsizetype to = last + 1 < lines.size() && last > first ? last + 1 : last;
    lines.remove(from, to - from + 1);
    return lines.join(QStringLiteral("\r\n"));
}

QString ArchiverFailureText(const ArchiverRun &run) {
    return QStringLiteral("書庫の操作に失敗しました。") + QStringLiteral("\r\n") + WithoutListTable(run.output);
}

MessageText ArchiverFailureMessage(const ArchiverRun &run) {
    // The library ends with its summary (or the error that stopped it):
    // that line goes with the first one; every line is in the details.
    const QString output = WithoutListTable(run.output).trimmed();
    const QString lastLine = output.section(QStringLiteral("\r\n"), -1).trimmed();
    const qsizetype lines = output.count(QStringLiteral("\r\n")) + 1;
    if (lines <= kMessageLinesShown - 1) return {ArchiverFailureText(run), {}};
    return {QStringLiteral("書庫の操作に失敗しました。\r\n") + lastLine, output};
}

void ReportArchiverFailure(const ArchiverRun &run) { ShowMessage(ArchiverFailureMessage(run)); }

}  // namespace tavnix
