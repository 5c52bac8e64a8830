#include "common/command_words.h"

namespace tavnix_common {

namespace {
// Line ends count as blanks: a caller that took a name with its line end
// still means the words on both sides of it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::optional<std::vector<std::string>> SplitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        while (i < n && IsBlank(line[i])) ++i;
        if (i >= n) break;
        std::string word;
        bool quoted = false;
        for (; i < n; ++i) {
            const char c = line[i];
            if (c == '"' && quoted && i + 1 < n && line[i + 1] == '"') {
                word.push_back('"');  // a doubled quote inside quotes is a quote
                ++i;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && IsBlank(c)) {
                break;
            } else {
                word.push_back(c);
            }
        }
        if (quoted) return std::nullopt;
        words.push_back(std::move(word));
    }
    return words;
}

std::string QuoteCommandWord(std::string_view word) {
    const bool plain = !word.empty() && word.find_first_of(" \t\r\n\"") == std::string_view::npos;
    if (plain) return std::string(word);
    std::string quoted = "\"";
    for (const char c : word) {
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

}  // namespace tavnix_common
