// unlha: the archiver library from a shell (kUsage lists its commands).
// Joins the arguments into one command line, runs it through Unlha, prints
// what the library says and exits with its result: 0 for success, and the
// other UNLHA32_ result codes of unlha32.h as they are.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "unlha32/api/unlha32.h"
#include "unlha32/cli/command_join.h"

namespace {

// Big enough for any list or extraction report in practice. Pages that the
// library does not write into are never touched, so they cost no memory.
constexpr uint32_t kFirstBufferSize = 64u << 20;
constexpr uint32_t kLargestBufferSize = 0xFFFFFFFFu;

constexpr const char *kUsage =
    "使い方:\n"
    "  unlha L 書庫                      書庫の中身を一覧にします\n"
    "  unlha E 書庫 [展開先/] [名前...]  名前 (* と ? を使えます) のファイル、または全部を展開します\n"
    "                                    (展開先を省くと書庫と同じフォルダーへ)\n"
    "  unlha A 書庫 パス...              ファイルとフォルダーを書庫に入れます (なければ作ります)\n"
    "終了コード: 0 成功、1 一部失敗、2 既存のファイルを残した、3 書庫が壊れている、\n"
    "            4 書庫を開けない、5 中止、6 コマンドの誤り\n";

}  // namespace

int main(int argc, char **argv) {
    std::setlocale(LC_ALL, "");
    if (argc < 2) {
        std::fputs(kUsage, stdout);
        return UNLHA32_BAD_COMMAND;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string line = unlha32::JoinCommandLine(args);
    std::vector<char> command(line.begin(), line.end());
    command.push_back('\0');

    // "L" only reads, so a list that fills the buffer is taken again with a
    // bigger one. Any other command runs once.
    bool mayRepeat = args[0] == "L" || args[0] == "l";
    uint32_t size = kFirstBufferSize;
    while (true) {
        std::unique_ptr<char[]> output(new char[size]);
        output[0] = '\0';
        std::vector<char> commandCopy = command;
        int result = Unlha(0, commandCopy.data(), output.get(), size);
        std::size_t length = std::strlen(output.get());
        if (length + 1 >= size && mayRepeat && size < kLargestBufferSize) {
            size = size > kLargestBufferSize / 2 ? kLargestBufferSize : size * 2;
            continue;
        }
        std::fwrite(output.get(), 1, length, stdout);
        std::fflush(stdout);
        if (length + 1 >= size) std::fputs("unlha: 出力が長すぎるため、途中で切れています。\n", stderr);
        return result;
    }
}
