// Who answers "replace the existing file?" for a call of Unlha.
#pragma once

#include <memory>

#include "unlha32/api/unlha32.h"
#include "unlha32/commands/overwrite_prompt.h"

namespace unlha32 {

// With no one to ask (no window system, no owner that can show a question),
// existing files are kept and the output says so.
std::unique_ptr<OverwritePrompt> MakeOverwritePrompt(WindowHandle owner);

}  // namespace unlha32
