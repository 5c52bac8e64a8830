#include "archiver/archiver_failure.h"

#include "platform/message_box.h"

#include <QHash>
#include <QStringList>

namespace tavnix {

namespace {

// The word that begins the library's line for each member or file that failed.
const QString kFailedWord = QStringLiteral("失敗: ");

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

namespace {

// What failures share: the system's reason in the closing parentheses
// ("(許可がありません)"), else the whole cause; the path before it differs
// from file to file.
QString ReasonOf(const QString &cause) {
    if (!cause.endsWith(QLatin1Char(')'))) return cause;
    const qsizetype open = cause.lastIndexOf(QLatin1Char('('));
    return open < 0 ? cause : cause.mid(open);
}

}  // namespace

FailureCount CountFailures(const QString &output) {
    FailureCount count;
    struct Reason {
        int times = 0;
        QString firstCause;
        bool sameCause = true;
    };
    QHash<QString, Reason> reasons;
    for (const QString &line : output.split(QStringLiteral("\r\n"))) {
        if (!line.startsWith(kFailedWord)) continue;
        ++count.failed;
        // "失敗: name : cause"; a name may hold " : " too, a cause never does.
        const qsizetype at = line.lastIndexOf(QStringLiteral(" : "));
        const QString cause = at < 0 ? QString() : line.mid(at + 3).trimmed();
        if (cause.isEmpty()) continue;
        Reason &reason = reasons[ReasonOf(cause)];
        if (reason.times++ == 0) reason.firstCause = cause;
        reason.sameCause = reason.sameCause && reason.firstCause == cause;
        if (reason.times > count.commonestTimes) {
            count.commonestTimes = reason.times;
            count.commonestCause = reason.firstCause;
            count.causeVaries = !reason.sameCause;
        }
    }
    return count;
}

MessageText ArchiverFailureMessage(const ArchiverRun &run) {
    const QString output = WithoutListTable(run.output).trimmed();
    const qsizetype lines = output.count(QStringLiteral("\r\n")) + 1;
    if (lines <= kMessageLinesShown - 1) return {ArchiverFailureText(run), {}};
    // Too long for a box: how many failed and why first, then the library's
    // last line (its totals, or the error that stopped it); every line in
    // the details.
    QString summary = QStringLiteral("書庫の操作に失敗しました。");
    const FailureCount count = CountFailures(output);
    if (count.failed > 0) {
        summary += QStringLiteral("\r\n%1 個のファイルが失敗しました。").arg(count.failed);
        if (!count.commonestCause.isEmpty()) {
            const QString cause = count.commonestCause + (count.causeVaries ? QStringLiteral(" など") : QString());
            summary += count.commonestTimes == count.failed
                           ? QStringLiteral("\r\n原因: %1").arg(cause)
                           : QStringLiteral("\r\n主な原因 (%1 個): %2").arg(count.commonestTimes).arg(cause);
        }
    }
    summary += QStringLiteral("\r\n") + output.section(QStringLiteral("\r\n"), -1).trimmed();
    return {summary, output};
}

void ReportArchiverFailure(const ArchiverRun &run) { ShowMessage(ArchiverFailureMessage(run)); }

}  // namespace tavnix
