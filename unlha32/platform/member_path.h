// Turning a member's stored path into names that are safe to create under the
// extraction folder. Pure logic: no file system involved.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "unlha32/base/error.h"

namespace unlha32 {

// A member path that leaves nothing to create (empty, ".", "/", "C:", "..")
// or that holds a NUL byte.
class InvalidMemberPath : public Error {
public:
    using Error::Error;
};

inline constexpr std::size_t kMaxMemberPathBytes = 4095;

struct SafePath {
    // One name per folder level, the last one the member itself. Never empty;
    // no element is empty, ".", ".." or contains '/' or NUL.
    std::vector<std::string> components;
    // True when something that pointed outside the extraction folder was
    // dropped: a leading '/', a drive letter, or a ".." that would climb above
    // the top. Callers may warn about such a member.
    bool droppedParts = false;
};

// `path` is '/'-separated (the format layer has already turned '\\' and 0xFF
// into '/'), in any ASCII-compatible charset: UTF-8 or Shift-JIS, whose
// trail bytes never equal '/' or ':'.
//
// The rules:
//  - empty parts and "." are dropped ("a//./b" is "a/b");
//  - a leading drive letter ("C:", also "C:name") and leading '/' are dropped;
//  - ".." removes the part before it, as the path itself means ("a/../b" is
//    "b"); a ".." with nothing before it is dropped, so "../../x" is "x".
//    The member is then written inside the folder instead of being lost, in
//    the same place a careful user would have put it by hand; droppedParts
//    tells the caller so.
//  - the result, joined with '/', may be at most kMaxMemberPathBytes long
//    (the system's PATH_MAX less its NUL).
// Throws InvalidMemberPath (with a Japanese message naming the path) when no
// name is left, the path holds a NUL byte or is too long.
SafePath SanitizeMemberPath(std::string_view path);

// SanitizeMemberPath(path).components.
std::vector<std::string> SafeComponents(std::string_view path);

// "a/b/c" from {"a", "b", "c"}.
std::string JoinComponents(const std::vector<std::string> &components);

}  // namespace unlha32
