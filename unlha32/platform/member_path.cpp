#include "unlha32/platform/member_path.h"

#include <string>

namespace unlha32 {

namespace {

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

SafePath SanitizeMemberPath(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) {
        throw InvalidMemberPath("メンバー名「" + std::string(path.substr(0, path.find('\0'))) +
                                "」に NUL 文字が含まれているため、展開できません。");
    }
    SafePath result;
    std::string_view rest = path;
    // "C:\x" and "C:x" both name something on drive C; the drive means nothing here.
    if (rest.size() >= 2 && IsDriveLetter(rest[0]) && rest[1] == ':') {
        rest.remove_prefix(2);
        result.droppedParts = true;
    }
    if (!rest.empty() && rest.front() == '/') result.droppedParts = true;

    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (result.components.empty()) {
                result.droppedParts = true;  // would climb above the extraction folder
            } else {
                result.components.pop_back();
            }
            continue;
        }
        result.components.emplace_back(part);
    }
    if (result.components.empty()) {
        throw InvalidMemberPath("メンバー名「" + std::string(path) +
                                "」からは展開先に作れる名前が得られないため、展開できません。");
    }
    // No system call takes a longer relative path, and a deeper one only
    // costs time and memory on the way to that failure.
    std::size_t length = result.components.size() - 1;
    for (const std::string &part : result.components) length += part.size();
    if (length > kMaxMemberPathBytes) {
        throw InvalidMemberPath("メンバー名が長すぎるため展開できません (" + std::to_string(length) + " バイト、上限 " +
                                std::to_string(kMaxMemberPathBytes) + " バイト)。");
    }
    return result;
}

std::vector<std::string> SafeComponents(std::string_view path) {
    return SanitizeMemberPath(path).components;
}

std::string JoinComponents(const std::vector<std::string> &components) {
    std::string joined;
    for (const std::string &part : components) {
        if (!joined.empty()) joined += '/';
        joined += part;
    }
    return joined;
}

}  // namespace unlha32
