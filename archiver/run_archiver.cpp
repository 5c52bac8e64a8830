#include "archiver/run_archiver.h"

#include "archiver/ansi_code_page.h"
#include "archiver/archiver_library.h"
#include "archiver/module_strings.h"

#include <cstring>
#include <vector>

namespace tavnix {

namespace {

// The text of a NUL-terminated buffer (all of it when it holds no NUL).
QString BufferText(const std::vector<char> &buffer) {
    const void *nul = std::memchr(buffer.data(), '\0', buffer.size());
    const std::size_t length = nul != nullptr ? static_cast<const char *>(nul) - buffer.data() : buffer.size();
    return FromAnsi(buffer.data(), length);
}

// The whole output of a call that did not fit, taken from the library at
// the size it says it needs; the command's own result.
int TakeWholeOutput(std::vector<char> &outputBuffer) {
    int result = UNLHA32_OUTPUT_TOO_SMALL;
    while (result == UNLHA32_OUTPUT_TOO_SMALL) {
        std::uint32_t needed = 0;
        CallUnlhaLastOutput(nullptr, 0, &needed);
        // Nothing kept (a library that broke its word): the cut text
        // stands, and the command is not taken for a success.
        if (needed == 0) return UNLHA32_FAILED;
        outputBuffer.assign(needed, '\0');
        result = CallUnlhaLastOutput(outputBuffer.data(), needed, &needed);
    }
    return result;
}

}  // namespace

ArchiverRun RunArchiver(const QString &command) {
    ArchiverCommand = command;
    const QByteArray ansiCommand = ToAnsi(ArchiverCommand);
    // A writable copy: the library may write into the command buffer.
    std::vector<char> commandBuffer(ansiCommand.constData(), ansiCommand.constData() + ansiCommand.size() + 1);
    std::vector<char> outputBuffer(ArchiverOutputSize, '\0');
    ArchiverRun run;
    run.result = CallUnlha(0, commandBuffer.data(), outputBuffer.data(), ArchiverOutputSize);
    ArchiverCommand = FromAnsi(commandBuffer.data(), std::strlen(commandBuffer.data()));
    if (run.result == UNLHA32_OUTPUT_TOO_SMALL) run.result = TakeWholeOutput(outputBuffer);
    ArchiverOutput = BufferText(outputBuffer);
    run.output = ArchiverOutput;
    return run;
}

}  // namespace tavnix
