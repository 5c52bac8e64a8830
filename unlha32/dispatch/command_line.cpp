/*
 * Turns a command line into words and a command letter, turning an unclosed quote or a bad first
 * word into CommandLineError.
 */
#include "unlha32/dispatch/command_line.h"

namespace unlha32 {

std::vector<std::string> CommandWords(std::string_view line) {
    std::optional<std::vector<std::string>> words = tavnix_common::SplitCommandLine(line);
    // The splitter reports an unclosed quote by giving nothing.
    if (!words) throw CommandLineError("コマンド行の引用符 (\") が閉じられていません。");
    return std::move(*words);
}

ParsedCommand ParseCommand(std::string_view line) {
    std::vector<std::string> words = CommandWords(line);
    if (words.empty()) throw CommandLineError("コマンドが指定されていません。");
    const std::string &verb = words.front();
    // A word longer than one character gets 0, which fails the letter test below.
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
