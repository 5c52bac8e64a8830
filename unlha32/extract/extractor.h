// The members of one extraction, in archive order, written into the target
// folder. Files are decoded on the worker threads, several at a time, each
// into its own unnamed file; a file whose name was free is also named there,
// atomically, since nothing else can want that name meanwhile. Everything
// else that touches the target folder (names looked at, folders, links,
// files that replace others) and everything said in the output happens on
// the calling thread, in archive order.
//
// A member that could interfere with one still being decoded (the same path,
// or one inside the other) waits until those before it are done, and so do
// folders and links, so the result is the one that extracting one member
// after the other would give.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "unlha32/extract/checked_decode.h"
#include "unlha32/extract/extract_options.h"
#include "unlha32/extract/extraction_tally.h"
#include "unlha32/extract/member_description.h"
#include "unlha32/extract/member_destination.h"
#include "unlha32/extract/replacement_check.h"
#include "unlha32/pipeline/ordered_window.h"
#include "unlha32/pipeline/progress.h"
#include "unlha32/pipeline/worker_pool.h"
#include "unlha32/platform/charset.h"
#include "unlha32/platform/target_directory.h"

namespace unlha32 {

class Extractor {
public:
    // `archive`: where the members' data is read from.
    Extractor(TargetDirectory &target, const ExtractOptions &options, OverwritePrompt &prompt, ExtractionTally &tally,
              const ArchiveData &archive, WorkerPool &pool, Progress &progress);

    // Starts the member, or counts it as not done after a stop, and settles
    // the members before it that are due.
    void Add(std::unique_ptr<DescribedMember> member);

    // A line for the output in its place among the members: said once the
    // members before it are settled.
    void Say(std::string line);

    // Waits for every member in work and settles them.
    void Finish();

    // The user stopped the work, or cancelled the overwrite question.
    bool Cancelled() const { return replacement_.Cancelled() || progress_.Cancelled(); }

private:
    // What the worker's decoding came to.
    struct DecodeOutcome {
        std::exception_ptr error;  // what the worker threw, type and all
        bool committed = false;    // the file has its name already
    };

    struct Slot {
        std::unique_ptr<DescribedMember> member;  // the worker reads its header
        MemberReport report;
        std::string path;                   // joined components of a file being decoded
        std::unique_ptr<PendingFile> file;  // a file being decoded
        bool replace = false;
        std::unique_ptr<DecodeOutcome> decoded = std::make_unique<DecodeOutcome>();  // set by the worker
    };

    std::function<void()> Start(Slot &slot);
    void MakeFolder(Slot &slot, const SafePath &safe);
    void MakeLink(Slot &slot, const SafePath &safe, const std::string &display);
    std::function<void()> BeginFile(Slot &slot, const SafePath &safe, const std::string &display);
    void SettleFront();
    bool OverlapsDecoding(const std::string &path) const;
    bool Proceeds(Replacement replacement, Slot &slot);
    std::string DisplayText(const std::string &fileSystemPath);

    TargetDirectory &target_;
    const ExtractOptions &options_;
    ReplacementCheck replacement_;
    ExtractionTally &tally_;
    Progress &progress_;
    ArchiveData archive_;
    std::string charset_;
    LocaleText locale_;
    OrderedWindow<Slot> window_;  // last: destroyed first, waiting for the workers
};

}  // namespace unlha32
