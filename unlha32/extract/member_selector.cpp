/*
 * Decides which members the arguments of "E" select. Observe is shown each member first, and it
 * marks an argument exact once it equals some member's name, its shown name, or its name after a
 * leading "./" is dropped. Selects then reads exact arguments as names and the rest as wildcard
 * patterns. Each argument is tested against the member and every folder above it, and each one
 * that selects something is recorded for Unused.
 */
#include "unlha32/extract/member_selector.h"

#include "unlha32/platform/charset.h"

namespace unlha32 {

namespace {

std::size_t CharLength(std::string_view text) {
    std::size_t length = Utf8SequenceLength(text);
    // A zero length from Utf8SequenceLength counts as one byte, so the caller always moves
    // forward.
    return length == 0 ? 1 : length;
}

std::string_view WithoutDotSlash(std::string_view argument) {
    while (argument.size() > 2 && argument.substr(0, 2) == "./") argument.remove_prefix(2);
    return argument;
}

// `name` itself, then each folder that holds it ("a/b/c": "a/b/c", "a/b", "a").
template <typename Visit>
bool AnyPrefix(std::string_view name, Visit visit) {
    while (true) {
        if (visit(name)) return true;
        std::size_t slash = name.find_last_of('/');
        // The walk stops at a leading slash, so "/a" never yields an empty prefix.
        if (slash == std::string_view::npos || slash == 0) return false;
        name = name.substr(0, slash);
    }
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // Iterative matching with one backtrack point for the last '*': linear
    // in practice, never exponential on hostile patterns.
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // Records where to retry: the pattern just past the '*', and the name position it
            // began absorbing from.
            starP = ++p;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharLength(name.substr(n));
        } else if (p < pattern.size()) {
            std::size_t length = CharLength(pattern.substr(p));
            if (name.substr(n, length) == pattern.substr(p, length)) {
                p += length;
                n += length;
            } else if (starP != std::string_view::npos) {
                p = starP;
                // Backtracking: the last '*' swallows one more character of the name and matching
                // resumes after it. With "*.txt" on "a.b.txt", matching from the first '.' fails
                // at "b", so '*' grows to cover "a.b" and the rest then matches.
                n = starN += CharLength(name.substr(starN));
            } else {
                return false;
            }
        } else if (starP != std::string_view::npos) {
            p = starP;
            n = starN += CharLength(name.substr(starN));
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

MemberSelector::MemberSelector(std::vector<std::string> arguments)
    : arguments_(std::move(arguments)), exact_(arguments_.size(), false), used_(arguments_.size(), false) {}

ArgumentMatches MemberSelector::Observe(const SelectableMember &member) {
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        // Once an argument is exact, it stays exact; later members cannot undo it.
        if (exact_[i]) continue;
        if (member.name == arguments_[i] || member.shown == arguments_[i] ||
            member.name == WithoutDotSlash(arguments_[i])) {
            exact_[i] = true;
        }
    }
    return MatchesOf(member);
}

bool MemberSelector::SelectsAsName(std::size_t index, const SelectableMember &member) const {
    const std::string &argument = arguments_[index];
    std::string_view bare = WithoutDotSlash(argument);
    auto same = [&](std::string_view candidate) { return candidate == argument || candidate == bare; };
    return AnyPrefix(member.name, same) || AnyPrefix(member.shown, same);
}

bool MemberSelector::SelectsAsPattern(std::size_t index, const SelectableMember &member) const {
    std::string_view bare = WithoutDotSlash(arguments_[index]);
    auto matches = [&](std::string_view candidate) { return WildcardMatch(bare, candidate); };
    return AnyPrefix(member.name, matches) || AnyPrefix(member.shown, matches);
}

ArgumentMatches MemberSelector::MatchesOf(const SelectableMember &member) const {
    ArgumentMatches matches;
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        matches.asName.push_back(SelectsAsName(i, member));
        matches.asPattern.push_back(SelectsAsPattern(i, member));
    }
    return matches;
}

bool MemberSelector::Selects(const ArgumentMatches &matches) {
    if (arguments_.empty()) return true;
    bool selected = false;
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        // Every argument that selects the member is marked as used, not only the first, so Unused
        // lists none of them.
        if (exact_[i] ? matches.asName[i] : matches.asPattern[i]) {
            used_[i] = true;
            selected = true;
        }
    }
    return selected;
}

bool MemberSelector::Selects(const SelectableMember &member) { return Selects(MatchesOf(member)); }

std::vector<std::string> MemberSelector::Unused() const {
    std::vector<std::string> unused;
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        if (!used_[i]) unused.push_back(arguments_[i]);
    }
    return unused;
}

}  // namespace unlha32
