// From the name bytes a header stores to the member's path: every system's
// separator turned into '/', and a symbolic link's "link|target" split.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace unlha32 {

struct StoredPath {
    std::string path;
    std::optional<std::string> linkTarget;
};

// `name` is the full stored name (directory part already joined). 0xFF, '/'
// and '\\' become '/'; in a Shift-JIS name the second byte of a two-byte
// character is never taken for '\\' or '|'. When `splitLink` is set, the first
// '|' separates the link from its target. Trailing '/' are removed from the
// path when `isDirectory` is set.
StoredPath NormalizeStoredName(std::string_view name, std::uint8_t osId, int level, bool splitLink,
                               bool isDirectory);

}  // namespace unlha32
