#include "unlha32/dispatch/command_line.h"

namespace unlha32 {

namespace {
// Line ends count as blanks: a caller that took a name with its line end
// still means the words on both sides of it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        while (i < n && IsBlank(line[i])) ++i;
        if (i >= n) break;
        std::string word;
        bool quoted = false;
        for (; i < n; ++i) {
            char c = line[i];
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
        if (quoted) throw CommandLineError("コマンド行の引用符 (\") が閉じられていません。");
        words.push_back(std::move(word));
    }
    return words;
}

std::string QuoteCommandWord(std::string_view word) {
    const bool plain = !word.empty() && word.find_first_of(" \t\r\n\"") == std::string_view::npos;
    if (plain) return std::string(word);
    std::string quoted = "\"";
    for (char c : word) {
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

ParsedCommand ParseCommand(std::string_view line) {
    std::vector<std::string> words = SplitCommandLine(line);
    if (words.empty()) throw CommandLineError("コマンドが指定されていません。");
    const std::string &verb = words.front();
    char c = verb.size() == 1 ? verb[0] : 0;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!(c >= 'A' && c <= 'Z')) {
        throw CommandLineError("コマンド「" + verb + "」は不明です。L (一覧)、E (展開) または A (追加) を指定してください。");
    }
    ParsedCommand parsed;
    parsed.letter = c;
    parsed.args.assign(words.begin() + 1, words.end());
    return parsed;
}

}  // namespace unlha32
