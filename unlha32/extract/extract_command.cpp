#include "unlha32/extract/extract_command.h"

#include <optional>
#include <string>
#include <vector>

#include "unlha32/extract/extraction_tally.h"
#include "unlha32/extract/extractor.h"
#include "unlha32/extract/member_description.h"
#include "unlha32/extract/selection_plan.h"
#include "unlha32/format/archive_reader.h"
#include "unlha32/format/damage_line.h"
#include "unlha32/pipeline/worker_pool.h"
#include "unlha32/platform/charset.h"
#include "unlha32/platform/target_directory.h"

namespace unlha32 {

namespace {

// A member name given on the command line, as UTF-8 for matching.
std::string ArgumentText(const std::string &bytes, LocaleText &locale) {
    if (locale.IsValid(bytes)) return locale.ToUtf8(bytes);
    if (IsValidUtf8(bytes)) return bytes;
    return locale.ToUtf8(bytes);
}

// Before anything is written: the refusal to say when the selected files
// cannot fit in the free space of the target's file system (a few bytes of
// archive can declare terabytes). Declared sizes can lie the other way too:
// a full disk during the extraction is still met file by file.
std::optional<std::string> SpaceRefusal(std::uint64_t needed, const TargetDirectory &target,
                                        const ExtractOptions &options) {
    const std::optional<std::uint64_t> free = options.freeBytes ? options.freeBytes(target.RootFd()) : std::nullopt;
    if (!free) return std::nullopt;
    if (needed <= *free) return std::nullopt;
    return "失敗: 展開先の空き容量が足りません (必要 " + std::to_string(needed) + " バイト、空き " +
           std::to_string(*free) + " バイト)。何も展開していません。";
}

// What the walk over the members came to.
struct WalkEnd {
    std::string failure;   // what stopped it short; empty at the archive's end
    bool damaged = false;  // it read past damage
};

// Walks the headers again, handing each selected member to the extractor,
// and what was passed over as damage to the output in its place.
WalkEnd ExtractSelected(ArchiveReader &reader, const SelectionPlan &plan, LocaleText &locale, Extractor &extractor) {
    WalkEnd end;
    reader.ReadPastDamage([&](const SkippedBytes &skipped) {
        end.damaged = true;
        extractor.Say(DamageLine(skipped));
    });
    try {
        for (std::size_t index = 0; std::optional<MemberHeader> header = reader.Next(); ++index) {
            if (plan.Selects(index)) extractor.Add(Describe(std::move(*header), locale));
        }
    } catch (const Error &e) {
        end.failure = e.what();
    }
    return end;
}

}  // namespace

Result ExtractArchive(const ExtractArguments &arguments, OverwritePrompt &prompt, CommandOutput &out,
                      const ExtractOptions &options, Progress *progressOrNull) {
    LocaleText locale;
    std::vector<std::string> patterns;
    for (const std::string &argument : arguments.members) patterns.push_back(ArgumentText(argument, locale));

    // Members stream through one at a time, so memory stays the same
    // whatever the archive holds: one walk over the headers plans, the
    // second extracts.
    ArchiveReader reader(arguments.archive);
    reader.AssumeNames(options.archiveNames);
    const SelectionPlan plan(arguments.archive, std::move(patterns), locale, options.archiveNames);

    const std::string directory = arguments.directory ? *arguments.directory : ArchiveDirectory(arguments.archive);
    TargetDirectory target(directory);
    if (std::optional<std::string> refusal = SpaceRefusal(plan.DeclaredBytes(), target, options)) {
        out.Line(*refusal);
        return Result::kFailed;
    }
    Progress silent;
    Progress &progress = progressOrNull != nullptr ? *progressOrNull : silent;
    progress.Begin(plan.DeclaredBytes(), locale.ToUtf8(arguments.archive), "展開");
    WorkerPool pool(WorkerPool::DefaultThreads());
    ExtractionTally tally(out);
    WalkEnd walk;
    bool cancelled = false;
    {
        // Member data comes from the very file whose headers are read.
        Extractor extractor(target, options, prompt, tally, ArchiveData{reader.File().Fd(), arguments.archive}, pool,
                            progress);
        walk = ExtractSelected(reader, plan, locale, extractor);
        extractor.Finish();
        cancelled = extractor.Cancelled();
    }
    try {
        target.Finish();
    } catch (const Error &e) {
        tally.Fail(e.what());
    }
    for (const std::string &unused : plan.Unused()) tally.Fail(unused + " : 書庫にこの名前のファイルはありません。");
    if (!walk.failure.empty()) out.Line("失敗: 書庫を最後まで読めません: " + walk.failure);
    progress.End();
    out.Line((progress.Cancelled() ? std::string("中止しました。") : std::string()) + tally.Summary());
    return tally.Outcome(walk.damaged || !walk.failure.empty(), cancelled);
}

}  // namespace unlha32
