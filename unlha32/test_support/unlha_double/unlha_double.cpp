/*
 * Stands in for the archiver library's C entry points. Each Unlha call is recorded in `calls`
 * together with its buffer size, and it is answered from the shared `reply` and `replyResult`.
 * Those values come from UnlhaDoubleSetReply or, when UNLHA_DOUBLE_DIR is set, from files that are
 * reloaded on every call. A reply that does not fit the buffer is cut at a whole character and
 * marked `kept`, so UnlhaLastOutput can hand over the full text afterwards. The UnlhaDouble*
 * functions reset this state and let tests inspect it.
 */
#include "unlha32/test_support/unlha_double/unlha_double.h"

#include "unlha32/api/unlha32.h"
#include "unlha32/test_support/multibyte.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The command's bytes up to its first NUL, and the output buffer size the caller declared.
struct Call {
    std::string command;
    uint32_t size;
};

std::vector<Call> calls;
std::string reply;
int replyResult = 0;
bool scribble = false;
bool kept = false;  // the reply did not fit the last call's buffer
// The arguments of the most recent UnlhaConfigDialog call, and how many such calls there have
// been.
uintptr_t dialogOwner = 0;
int32_t dialogMode = 0;
size_t dialogCalls = 0;

const char *ScriptDirectory() {
    // A variable that is set but empty counts as unset.
    const char *dir = std::getenv("UNLHA_DOUBLE_DIR");
    return dir != nullptr && *dir != '\0' ? dir : nullptr;
}

bool ReadFile(const std::string &path, std::string &out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The reply and result for call `number` (from 1) in a scripted folder.
void LoadScripted(const char *dir, size_t number) {
    const std::string base = std::string(dir) + "/";
    const std::string n = std::to_string(number);
    // A per-call file wins over the shared one; with neither file, the reply is empty. A result
    // file is read with atoi, so text that is not a number gives 0.
    if (!ReadFile(base + "reply-" + n, reply) && !ReadFile(base + "reply", reply)) reply.clear();
    std::string result;
    if (ReadFile(base + "result-" + n, result) || ReadFile(base + "result", result))
        replyResult = std::atoi(result.c_str());
    else
        replyResult = 0;
    // Unlha records the call before loading, so calls.back() is this call and n matches its
    // position counted from 1.
    std::ofstream(base + "command-" + n, std::ios::binary) << calls.back().command;
}

}  // namespace

extern "C" {

UNLHA32_EXPORT int Unlha(UnlhaWindowHandle, const char *constCommand, char *output, uint32_t size) {
    // The command is the program's buffer: a library that wrote over it (as
    // this one does when asked to scribble) must not change what the program
    // does next.
    char *command = const_cast<char *>(constCommand);
    // A null command is recorded as an empty one.
    calls.push_back({command != nullptr ? std::string(command) : std::string(), size});
    kept = false;
    // A scripted folder replaces whatever UnlhaDoubleSetReply stored, and that replacement lasts
    // for later calls as well.
    if (const char *dir = ScriptDirectory()) LoadScripted(dir, calls.size());
    int result = replyResult;
    if (output != nullptr && size > 0) {
        // As the real library: cut after the last whole character of the
        // locale's set that fits, and keep the whole text.
        const size_t n = unlha32::test::WholeCharactersWithin(reply, size - 1);
        std::memcpy(output, reply.data(), n);
        output[n] = '\0';
        if (n < reply.size()) {
            kept = true;
            result = UNLHA32_OUTPUT_TOO_SMALL;
        }
    }
    // This runs after the reply has been written; it overwrites the command's bytes up to its NUL.
    if (scribble && command != nullptr) {
        const size_t n = std::strlen(command);
        std::memset(command, '#', n);
    }
    return result;
}

UNLHA32_EXPORT int UnlhaLastOutput(char *output, uint32_t size, uint32_t *needed) {
    // The NUL is counted, so a 10-byte kept reply needs 11.
    if (needed != nullptr) *needed = kept ? static_cast<uint32_t>(reply.size() + 1) : 0;
    if (!kept) return UNLHA32_BAD_COMMAND;
    // The buffer must exceed the reply's length to hold the NUL; when it is too small, `kept`
    // stays set, so the caller can retry with a larger buffer.
    if (output == nullptr || size <= reply.size()) {
        if (output != nullptr && size > 0) output[0] = '\0';
        return UNLHA32_OUTPUT_TOO_SMALL;
    }
    std::memcpy(output, reply.data(), reply.size());
    output[reply.size()] = '\0';
    // The kept text is handed over once; a second request gets UNLHA32_BAD_COMMAND.
    kept = false;
    return replyResult;
}

UNLHA32_EXPORT int UnlhaConfigDialog(UnlhaWindowHandle owner, char *, int32_t mode) {
    dialogOwner = owner;
    dialogMode = mode;
    ++dialogCalls;
    return 0;
}

UNLHA32_EXPORT int16_t UnlhaGetVersion(void) {
    std::string version;
    // The version file is parsed with atoi.
    if (const char *dir = ScriptDirectory(); dir != nullptr && ReadFile(std::string(dir) + "/version", version))
        return static_cast<int16_t>(std::atoi(version.c_str()));
    return 147;
}

UNLHA32_EXPORT void UnlhaDoubleReset(void) {
    calls.clear();
    reply.clear();
    replyResult = 0;
    scribble = false;
    kept = false;
    dialogOwner = 0;
    dialogMode = 0;
    dialogCalls = 0;
}

UNLHA32_EXPORT void UnlhaDoubleSetReply(const char *bytes, size_t size, int result, int scribbleCommand) {
    reply.assign(bytes, size);
    replyResult = result;
    scribble = scribbleCommand != 0;
}

UNLHA32_EXPORT size_t UnlhaDoubleCallCount(void) { return calls.size(); }

UNLHA32_EXPORT size_t UnlhaDoubleCommand(size_t index, char *out, size_t max) {
    if (index >= calls.size()) return 0;
    const std::string &command = calls[index].command;
    // This copies at most `max` bytes and adds no NUL; the full length it returns lets a caller
    // first ask with a null buffer and then size one.
    if (out != nullptr && max > 0) std::memcpy(out, command.data(), command.size() < max ? command.size() : max);
    return command.size();
}

// An index past the recorded calls gives 0.
UNLHA32_EXPORT uint32_t UnlhaDoubleBufferSize(size_t index) { return index < calls.size() ? calls[index].size : 0; }
UNLHA32_EXPORT uintptr_t UnlhaDoubleDialogOwner(void) { return dialogOwner; }
UNLHA32_EXPORT int32_t UnlhaDoubleDialogMode(void) { return dialogMode; }
UNLHA32_EXPORT size_t UnlhaDoubleDialogCalls(void) { return dialogCalls; }

}  // extern "C"
