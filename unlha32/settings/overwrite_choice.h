// The answers to the overwrite question, defined once: "E" acts on them
// (extract/overwrite_question.h), and the ui module's message box gives
// them back across its C boundary as these very values (ui/ui_module.h).
#pragma once

namespace unlha32 {

enum class OverwriteChoice : int {
    Overwrite = 0,
    Skip = 1,
    OverwriteAll = 2,
    Cancel = 3,
    SkipAll = 4,
};

// Whether an int from the ui module is one of the answers.
constexpr bool IsOverwriteChoice(int value) { return value >= 0 && value <= static_cast<int>(OverwriteChoice::SkipAll); }

}  // namespace unlha32
