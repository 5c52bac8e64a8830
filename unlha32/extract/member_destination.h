// Where a member goes under the target folder: its name made a safe path of
// this system's file names, and what the output says about the way there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "unlha32/extract/member_description.h"
#include "unlha32/platform/member_path.h"

namespace unlha32 {

struct Destination {
    // Nothing: the member makes nothing under the target (a folder entry
    // that names the target itself, or any folder when folders are not
    // kept); `notes` may say why.
    std::optional<SafePath> path;
    // Characters of the name that the locale's charset lacks, each once.
    std::vector<std::uint32_t> substituted;
    std::vector<std::string> notes;
};

// `charset`: the locale's, as LocaleCharset gives it. `keepFolders` false
// puts every file and link straight into the target. Throws
// InvalidMemberPath for a file or link whose name leads nowhere.
Destination DestinationOf(const DescribedMember &member, const std::string &charset, bool keepFolders);

// The notes for a member that goes to `shownPath` by another way than its
// name says: characters the locale lacks, parts that pointed outside.
std::vector<std::string> DetourNotes(const DescribedMember &member, const Destination &destination,
                                     const std::string &charset, const std::string &shownPath);

}  // namespace unlha32
