// unlha: the archiver library from a shell.
//   unlha L archive
//   unlha E archive [dir/] [members...]
// Joins the arguments into one command line, runs it through Unlha, prints
// what the library says and exits with its result.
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

}  // namespace

int main(int argc, char **argv) {
    std::setlocale(LC_ALL, "");
    if (argc < 2) {
        std::fputs("usage: unlha L archive\n       unlha E archive [dir/] [members...]\n", stderr);
        return 2;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<std::string> line = unlha32::JoinCommandLine(args);
    if (!line) {
        std::fputs("unlha: an argument holds a double quote or a line break, which a command line cannot carry\n",
                   stderr);
        return 2;
    }
    std::vector<char> command(line->begin(), line->end());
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
        if (length + 1 >= size) std::fputs("unlha: the output was cut at the buffer's end\n", stderr);
        return result;
    }
}
