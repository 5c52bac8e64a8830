#include "unlha32/api/overwrite_prompt_factory.h"

namespace unlha32 {

std::unique_ptr<OverwritePrompt> MakeOverwritePrompt(WindowHandle) {
    // A question window needs the host's window system; the library does
    // not ask yet, so it takes the safe answer.
    return std::make_unique<KeepExistingFiles>();
}

}  // namespace unlha32
