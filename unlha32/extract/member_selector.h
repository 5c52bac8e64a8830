// Which members "E" extracts: all of them, or those that its arguments name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace unlha32 {

// Matches `name` against a pattern in which '*' stands for any run of
// characters, '/' included (so "*.txt" finds text files in every folder), and
// '?' for exactly one character (one whole character of a Japanese name, not
// one byte). Everything else matches itself, case-sensitively.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// One member as "E" sees it: its stored name in UTF-8 and the name the list
// showed for it, read back into UTF-8 (ShownName in base/printable_text.h).
struct SelectableMember {
    std::string name;
    std::string shown;
};

// How one member stands to each argument under both of its readings, found
// before every member has been seen (which reading holds is known only then).
struct ArgumentMatches {
    std::vector<bool> asName;     // argument i selects the member, read as a name
    std::vector<bool> asPattern;  // argument i selects the member, read as a pattern

    friend auto operator<=>(const ArgumentMatches &, const ArgumentMatches &) = default;
};

// Decides for each member whether the arguments select it, and remembers
// which arguments selected nothing.
//
// An argument selects a member when it is the member's name or shown name
// (exactly, or after dropping a leading "./"); an argument that is exactly
// some member's name or shown name is read as that name only, so a stored
// name with '*' or '?' in it selects just that member. Any other argument is
// a wildcard pattern matched against names and shown names. Naming a folder
// selects everything inside it too.
class MemberSelector {
public:
    // `arguments` empty: every member is selected.
    explicit MemberSelector(std::vector<std::string> arguments);

    // Shows the selector one member of the archive before any Selects, so
    // that an argument equal to some member's name is read as that name.
    // Show it every member, or the exact readings may be missed. Returns how
    // the member stands to the arguments, for Selects once all are seen.
    ArgumentMatches Observe(const SelectableMember &member);

    // Whether a member is selected: by its matches from Observe, or by the
    // member itself. Either marks the arguments that selected it as used.
    bool Selects(const ArgumentMatches &matches);
    bool Selects(const SelectableMember &member);

    // True when no argument was given: every member is selected.
    bool SelectsEverything() const { return arguments_.empty(); }

    // The arguments that selected no member so far.
    std::vector<std::string> Unused() const;

private:
    bool SelectsAsName(std::size_t index, const SelectableMember &member) const;
    bool SelectsAsPattern(std::size_t index, const SelectableMember &member) const;
    ArgumentMatches MatchesOf(const SelectableMember &member) const;

    std::vector<std::string> arguments_;
    std::vector<bool> exact_;  // argument is some member's exact name
    std::vector<bool> used_;
};

}  // namespace unlha32
