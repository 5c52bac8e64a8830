/*
 * Turns each member's report into output lines and counters. Tell runs once per member, Fail
 * covers failures that belong to no single member, and Summary and Outcome build the closing line
 * and the command's result from the counts gathered.
 */
#include "unlha32/extract/extraction_tally.h"

namespace unlha32 {

void ExtractionTally::Tell(const MemberReport &report) {
    for (const std::string &note : report.notes) out_.Line(note);
    // A failure outranks the outcome: the member is counted as failed only, and no outcome line
    // follows.
    if (!report.failure.empty()) {
        ++failed_;
        out_.Line("失敗: " + report.display + " : " + report.failure);
        return;
    }
    switch (report.outcome) {
        case MemberOutcome::Extracted:
            ++extracted_;
            if (report.renamed) ++renamed_;
            out_.Line("展開: " + report.display);
            break;
        case MemberOutcome::Kept:
            ++kept_;
            out_.Line("残す: " + report.display + " : 同じ名前のファイルが既にあるため、上書きせずに残しました。");
            break;
        case MemberOutcome::Stopped:
            ++notDone_;
            out_.Line("中止: " + report.display + " : 途中で中止したため、展開していません。");
            break;
        case MemberOutcome::Cancelled:
            ++notDone_;
            out_.Line("中止: 上書きの確認で取り消されたため、残りのファイルは展開しません。");
            break;
        // Pending and Left print only their notes and are not counted.
        case MemberOutcome::Pending:
        case MemberOutcome::Left:
            break;
    }
}

void ExtractionTally::Fail(const std::string &line) {
    ++failed_;
    out_.Line("失敗: " + line);
}

std::string ExtractionTally::Summary() const {
    std::string line = std::to_string(extracted_) + " 個のファイルを展開しました。";
    // Only non-zero counts add a sentence, so 3 extracted and 1 failed give the first sentence
    // plus the failed one.
    if (renamed_ > 0) line += "うち " + std::to_string(renamed_) + " 個は名前を変えました。";
    if (failed_ > 0) line += std::to_string(failed_) + " 個は失敗しました。";
    if (kept_ > 0) line += std::to_string(kept_) + " 個は既にあるファイルを残しました。";
    if (notDone_ > 0) line += std::to_string(notDone_) + " 個は中止のため展開していません。";
    return line;
}

Result ExtractionTally::Outcome(bool archiveDamaged, bool cancelled) const {
    Result result = Result::kSuccess;
    // Each condition that holds is folded in with Worse, so kept files alone give kKept, and a
    // failure, damage or cancel is folded in after it.
    if (kept_ > 0) result = Worse(result, Result::kKept);
    // A file under another name than its member's is not what was asked for.
    if (failed_ > 0 || renamed_ > 0) result = Worse(result, Result::kFailed);
    if (archiveDamaged) result = Worse(result, Result::kDamaged);
    if (cancelled) result = Worse(result, Result::kCancelled);
    return result;
}

}  // namespace unlha32
