// A command always ends in a result and words: whatever escapes its body is
// said in its output, and its result tells what kind of failure it was.
#pragma once

#include <exception>
#include <new>
#include <string>

#include "unlha32/base/error.h"
#include "unlha32/base/result.h"
#include "unlha32/pipeline/command_output.h"

namespace unlha32 {

// The result that a failure of this kind makes of a whole command.
inline Result ResultOf(const std::exception &e) {
    if (dynamic_cast<const CommandLineError *>(&e) != nullptr) return Result::kBadCommand;
    if (dynamic_cast<const CannotOpenArchive *>(&e) != nullptr) return Result::kCannotOpen;
    if (dynamic_cast<const CorruptArchive *>(&e) != nullptr) return Result::kDamaged;
    return Result::kFailed;
}

template <typename Body>
Result SayingFailures(CommandOutput &out, Body &&body) {
    try {
        return body();
    } catch (const std::bad_alloc &) {
        out.Line("エラー: メモリが足りません。");
    } catch (const std::exception &e) {
        out.Line(std::string("エラー: ") + e.what());
        return ResultOf(e);
    } catch (...) {
        out.Line("エラー: 予期しない障害が起きました。");
    }
    return Result::kFailed;
}

}  // namespace unlha32
