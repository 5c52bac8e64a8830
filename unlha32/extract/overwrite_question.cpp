/*
 * Settles, for one member, whether to write, replace or keep a file, or to cancel. The setting
 * decides first, and only the Ask setting consults the prompt. The prompt's "all" answers and its
 * cancel are remembered for the rest of the extraction.
 */
#include "unlha32/extract/overwrite_question.h"

namespace unlha32 {

Replacement OverwriteRule::Decide(bool fileThere, const std::string &shownPath, std::int64_t memberTime,
                                  const std::function<std::optional<std::int64_t>()> &existingTime) {
    // After a cancel, every later member is cancelled too, even where nothing is in the way.
    if (cancelled_) return Replacement::Cancel;
    if (!fileThere) return Replacement::WriteNew;
    switch (action_) {
        case ExistingFileAction::Overwrite: return Replacement::Replace;
        case ExistingFileAction::Skip: return Replacement::Keep;
        case ExistingFileAction::OverwriteIfNewer: {
            // A file whose time cannot be read is kept.
            const std::optional<std::int64_t> existing = existingTime();
            return existing && memberTime > *existing ? Replacement::Replace : Replacement::Keep;
        }
        case ExistingFileAction::Ask: break;
    }
    if (overwriteAll_) return Replacement::Replace;
    if (skipAll_) return Replacement::Keep;
    switch (prompt_.Ask(shownPath)) {
        case OverwriteChoice::Overwrite: return Replacement::Replace;
        case OverwriteChoice::OverwriteAll: overwriteAll_ = true; return Replacement::Replace;
        case OverwriteChoice::Skip: return Replacement::Keep;
        case OverwriteChoice::SkipAll: skipAll_ = true; return Replacement::Keep;
        case OverwriteChoice::Cancel: cancelled_ = true; return Replacement::Cancel;
    }
    // Reached only if the prompt returns a value outside the listed choices.
    return Replacement::Keep;
}

}  // namespace unlha32
