// What "E" takes, worked out in one walk over the headers before anything is
// written: which members the arguments select, and what the selected files
// declare they will take (for the free-space check). With names given every
// member must be seen first: a name that some member has exactly is read as
// that name, wherever that member stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "unlha32/extract/member_selector.h"
#include "unlha32/format/name_charset.h"
#include "unlha32/platform/charset.h"

namespace unlha32 {

class SelectionPlan {
public:
    // `arguments` as UTF-8; none selects every member. A header that cannot
    // be read ends the walk quietly: the extraction says so when it reaches
    // the same place.
    SelectionPlan(const std::string &archivePath, std::vector<std::string> arguments, LocaleText &locale,
                  std::optional<NameCharset> names = std::nullopt);

    // Whether the member at `index` (0 for the first, in archive order) is
    // selected.
    bool Selects(std::size_t index) const;

    // The sum of the selected files' declared sizes, at most the largest
    // number there is (a sum of lies must not wrap round).
    std::uint64_t DeclaredBytes() const { return declared_; }

    // The arguments that selected no member.
    std::vector<std::string> Unused() const { return selector_.Unused(); }

private:
    void Walk(const std::string &archivePath, LocaleText &locale, std::optional<NameCharset> names);
    void Settle();

    MemberSelector selector_;
    bool everything_;
    std::uint64_t declared_ = 0;
    // Members stand to the arguments in few distinct ways, each numbered in
    // the order first met: each member keeps the number of its way, and each
    // way its files' bytes and, once every member is seen, whether it is
    // selected.
    std::vector<std::uint32_t> wayOf_;
    std::map<ArgumentMatches, std::uint32_t> ways_;
    std::vector<std::uint64_t> wayBytes_;
    std::vector<bool> waySelected_;
};

}  // namespace unlha32
