#include "unlha32/format/stored_path.h"

#include "unlha32/format/name_charset.h"

namespace unlha32 {

StoredPath NormalizeStoredName(std::string_view name, const StoredNameRules &rules, bool splitLink, bool isDirectory) {
    // 0xFF never occurs in UTF-8 or as any byte of a Shift-JIS character, so
    // it can be turned into '/' before the charset is known.
    std::string bytes(name);
    for (char &c : bytes) {
        if (static_cast<std::uint8_t>(c) == 0xFF) c = '/';
    }
    const NameCharset charset = ChooseNameCharset(bytes, rules.osId, rules.level, rules.codePage);

    StoredPath out;
    std::size_t bar = std::string::npos;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (charset.IsLeadByte(b) && i + 1 < bytes.size()) {
            ++i;  // the trail byte may look like '\\' or '|': it belongs to the character
            continue;
        }
        if (b == '\\' && rules.backslashSeparates) bytes[i] = '/';
        if (b == '|' && splitLink && bar == std::string::npos) bar = i;
    }
    if (bar != std::string::npos) {
        out.linkTarget = bytes.substr(bar + 1);
        bytes.resize(bar);
    }
    if (isDirectory && bar == std::string::npos) {
        while (!bytes.empty() && bytes.back() == '/') bytes.pop_back();
    }
    out.path = std::move(bytes);
    return out;
}

}  // namespace unlha32
