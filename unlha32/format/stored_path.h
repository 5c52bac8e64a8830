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

// How a header's name bytes are read.
struct StoredNameRules {
    std::uint8_t osId = 0;
    int level = 0;
    std::optional<std::uint32_t> codePage;  // extended header 0x46
    // MS-DOS and Windows separate folders with '\\'. In the extended headers
    // of a Unix writer's header, folders are separated by 0xFF and a '\\' is
    // part of the name.
    bool backslashSeparates = true;
};

// `name` is the full stored name (directory part already joined). 0xFF, '/'
// and (where the rules say so) '\\' become '/'; in a double-byte charset the
// second byte of a character is never taken for '\\' or '|'. When
// `splitLink` is set, the first '|' separates the link from its target.
// Trailing '/' are removed from the path when `isDirectory` is set.
StoredPath NormalizeStoredName(std::string_view name, const StoredNameRules &rules, bool splitLink, bool isDirectory);

}  // namespace unlha32
