// What became of each member of an extraction, told in the output one line
// per member in archive order, counted, and summed up at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "unlha32/base/result.h"
#include "unlha32/pipeline/command_output.h"

namespace unlha32 {

// Left: nothing made and nothing to say (a folder entry that is the target
// itself, or folders not kept). Stopped: cut off by the user's stop.
// Cancelled: the overwrite question was cancelled here.
enum class MemberOutcome { Pending, Extracted, Kept, Cancelled, Stopped, Left };

// One member's story, as the output tells it.
struct MemberReport {
    std::string display;             // the member's name, printable
    std::vector<std::string> notes;  // said before the outcome
    MemberOutcome outcome = MemberOutcome::Pending;
    std::string failure;             // not empty: the member failed, and why
    bool renamed = false;            // extracted under another name than its own
};

class ExtractionTally {
public:
    explicit ExtractionTally(CommandOutput &out) : out_(out) {}

    // Says how the member went and counts it.
    void Tell(const MemberReport &report);
    // A failure of no one member (the target folder's last work, an argument
    // that named nothing).
    void Fail(const std::string &line);
    // Members never started because the extraction was stopped.
    void CountNotDone() { ++notDone_; }

    // "3 個のファイルを展開しました。1 個は失敗しました。"
    std::string Summary() const;

    // The command's result: kept, renamed or failed members, a damaged
    // archive and a stop each make it worse.
    Result Outcome(bool archiveDamaged, bool cancelled) const;

private:
    CommandOutput &out_;
    std::uint64_t extracted_ = 0;
    std::uint64_t failed_ = 0;
    std::uint64_t kept_ = 0;      // not extracted by the user's answer or the settings
    std::uint64_t renamed_ = 0;   // the locale has no form for their names
    std::uint64_t notDone_ = 0;   // left out after a stop or a cancel
};

}  // namespace unlha32
