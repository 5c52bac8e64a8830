// unlha: the archiver library from a shell (kUsage lists its commands).
// Joins the arguments into one command line, runs it through the library, prints
// what the library says and exits with its result: 0 for success, and the
// other UNLHA32_ result codes of unlha32.h as they are.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "unlha32/api/unlha32.h"
#include "unlha32/cli/command_input.h"
#include "unlha32/cli/command_join.h"
#include "unlha32/cli/interrupt_guard.h"

namespace {

// Most outputs fit here; a longer one is fetched at its own size.
constexpr uint32_t kFirstBufferSize = 64u << 10;

constexpr const char *kUsage =
    "使い方:\n"
    "  unlha L 書庫                      書庫の中身を一覧にします\n"
    "  unlha E 書庫 [展開先/] [名前...]  名前 (* と ? を使えます) のファイル、または全部を展開します\n"
    "                                    (展開先を省くと書庫と同じフォルダーへ)\n"
    "  unlha A 書庫 パス...              ファイルとフォルダーを書庫に入れます (なければ作ります)\n"
    "  書庫を - とすると、L と E は標準入力から読みます (パイプも同じ)\n"
    "  unlha --help / -h                この説明    unlha --version  版\n"
    "終了コード: 0 成功、1 一部失敗、2 既存のファイルを残した、3 書庫が壊れている、\n"
    "            4 書庫を開けない、5 中止、6 コマンドの誤り\n";

}  // namespace

int main(int argc, char **argv) {
    std::setlocale(LC_ALL, "");
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return UNLHA32_BAD_COMMAND;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    switch (unlha32::OwnRequestOf(args)) {
        case unlha32::OwnRequest::Help: std::fputs(kUsage, stdout); return 0;
        case unlha32::OwnRequest::Version: {
            const int version = UnlhaGetVersion();
            std::printf("unlha (libunlha32) %d.%02d\n", version / 100, version % 100);
            return 0;
        }
        case unlha32::OwnRequest::None: break;
    }
    if (const std::optional<std::string> refusal = unlha32::RefusalOf(args)) {
        std::fprintf(stderr, "unlha: %s\n", refusal->c_str());
        return UNLHA32_BAD_COMMAND;
    }
    std::optional<unlha32::SpooledArchive> spooled;
    try {
        spooled = unlha32::SpooledArchive::IfNeeded(args);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "unlha: %s\n", e.what());
        return UNLHA32_CANNOT_OPEN;
    }
    const std::string line = unlha32::JoinCommandLine(args);

    // The first buffer holds any ordinary output; a longer one is fetched
    // whole from the library afterwards, without running the command again.
    std::vector<char> output(kFirstBufferSize);
    // The first Ctrl+C stops the work the safe way: no file is left half
    // written.
    UnlhaJob *job = UnlhaJobCreate(nullptr, nullptr);
    int result;
    {
        const unlha32::InterruptGuard interrupt(job);
        result = UnlhaRun(job, 0, line.c_str(), output.data(), kFirstBufferSize);
    }
    UnlhaJobFree(job);
    if (result == UNLHA32_OUTPUT_TOO_SMALL) {
        uint32_t needed = 0;
        UnlhaLastOutput(nullptr, 0, &needed);
        output.assign(needed, '\0');
        result = UnlhaLastOutput(output.data(), needed, &needed);
    }
    std::fputs(unlha32::WithLinuxLineEnds(output.data()).c_str(), stdout);
    std::fflush(stdout);
    return result;
}
