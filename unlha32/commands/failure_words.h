// A command always ends in a result and words: whatever escapes its body is
// said in its output, and its result is then 1.
#pragma once

#include <exception>
#include <new>
#include <string>

#include "unlha32/commands/command_output.h"

namespace unlha32 {

template <typename Body>
int SayingFailures(CommandOutput &out, Body &&body) {
    try {
        return body();
    } catch (const std::bad_alloc &) {
        out.Line("エラー: メモリが足りません。");
    } catch (const std::exception &e) {
        out.Line(std::string("エラー: ") + e.what());
    } catch (...) {
        out.Line("エラー: 予期しない障害が起きました。");
    }
    return 1;
}

}  // namespace unlha32
