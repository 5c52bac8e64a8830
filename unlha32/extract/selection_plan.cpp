/*
 * Walks the archive ahead of extraction to learn which members are selected and how many bytes
 * they declare. Members with identical matches share one way, so after the walk Settle calls
 * Selects once for each distinct set of matches, not once for each member. Selects(index) then
 * looks up a member's way by its position in the archive.
 */
#include "unlha32/extract/selection_plan.h"

#include <optional>

#include "unlha32/base/error.h"
#include "unlha32/extract/member_description.h"
#include "unlha32/format/archive_reader.h"

namespace unlha32 {

namespace {

// Clamps at the maximum instead of wrapping around: UINT64_MAX - 5 plus 10 stays UINT64_MAX.
std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }

bool TakesSpace(const MemberHeader &header) { return !header.isDirectory && !header.linkTarget; }

}  // namespace

SelectionPlan::SelectionPlan(const std::string &archivePath, std::vector<std::string> arguments, LocaleText &locale,
                             std::optional<NameCharset> names)
    : selector_(std::move(arguments)), everything_(selector_.SelectsEverything()) {
    Walk(archivePath, locale, names);
    Settle();
}

void SelectionPlan::Walk(const std::string &archivePath, LocaleText &locale, std::optional<NameCharset> names) {
    try {
        ArchiveReader reader(archivePath);
        reader.AssumeNames(names);
        // The same walk as the extraction's, which says what it passed over.
        reader.ReadPastDamage([](const SkippedBytes &) {});
        while (std::optional<MemberHeader> header = reader.Next()) {
            const std::uint64_t size = TakesSpace(*header) ? header->originalSize : 0;
            if (everything_) {
                declared_ = SaturatingSum(declared_, size);
                continue;
            }
            ArgumentMatches matches = selector_.Observe(SelectableNamesOf(*header, locale));
            // The new id is the number of ways before insertion, so ids run 0, 1, 2 in order of
            // first appearance and index wayBytes_ and waySelected_.
            auto [way, added] = ways_.try_emplace(std::move(matches), static_cast<std::uint32_t>(ways_.size()));
            if (added) wayBytes_.push_back(0);
            wayOf_.push_back(way->second);
            wayBytes_[way->second] = SaturatingSum(wayBytes_[way->second], size);
        }
    } catch (const Error &) {
        // Said by the extraction, when it reaches the same place.
    }
}

void SelectionPlan::Settle() {
    waySelected_.assign(ways_.size(), false);
    for (const auto &[matches, way] : ways_) {
        waySelected_[way] = selector_.Selects(matches);
        if (waySelected_[way]) declared_ = SaturatingSum(declared_, wayBytes_[way]);
    }
}

bool SelectionPlan::Selects(std::size_t index) const {
    if (everything_) return true;
    // Members past a read error have no recorded way, so they are not selected.
    return index < wayOf_.size() && waySelected_[wayOf_[index]];
}

}  // namespace unlha32
