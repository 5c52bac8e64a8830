#include "archiver/run_archiver.h"

#include "archiver/ansi_code_page.h"
#include "archiver/archiver_library.h"
#include "archiver/module_strings.h"

#include <cstring>
#include <vector>

namespace tavnix {

namespace {

// A list has no side effects, so a list that filled the whole buffer can be
// run again with a larger one rather than reach the window cut short.
bool IsListCommand(const QString &command) { return command.startsWith(QLatin1Char('L')); }

// Past this, a library that never ends its list is not asked again.
constexpr std::size_t LargestListBuffer = std::size_t{1} << 30;

}  // namespace

ArchiverRun RunArchiver(const QString &command) {
    ArchiverCommand = command;
    const QByteArray ansiCommand = ToAnsi(ArchiverCommand);
    ArchiverRun run;
    for (std::size_t size = ArchiverOutputSize;; size *= 2) {
        // Fresh writable copies each time: the library may write into the
        // command buffer, and the output buffer starts all zero.
        std::vector<char> commandBuffer(ansiCommand.constData(), ansiCommand.constData() + ansiCommand.size() + 1);
        std::vector<char> outputBuffer(size, '\0');
        run.result = CallUnlha(0, commandBuffer.data(), outputBuffer.data(), static_cast<std::uint32_t>(size));
        ArchiverCommand = FromAnsi(commandBuffer.data(), std::strlen(commandBuffer.data()));
        const void *nul = std::memchr(outputBuffer.data(), '\0', size);
        const std::size_t length = nul != nullptr ? static_cast<const char *>(nul) - outputBuffer.data() : size;
        ArchiverOutput = FromAnsi(outputBuffer.data(), length);
        const bool filled = length + 1 >= size;
        if (!IsListCommand(command) || !filled || size >= LargestListBuffer) break;
    }
    run.output = ArchiverOutput;
    return run;
}

}  // namespace tavnix
