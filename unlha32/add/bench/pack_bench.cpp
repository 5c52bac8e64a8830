// Packs files as "A" does, with the method and header level given; a method
// written "-lh7-+best" packs with compression=best:
//   unlha32_pack_bench METHOD[+best] LEVEL ARCHIVE PATHS...
// Prints the command's output; exits with its result.
#include <cstdio>
#include <string>
#include <vector>

#include "unlha32/add/add_command.h"

int main(int argc, char **argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s METHOD LEVEL ARCHIVE PATHS...\n", argv[0]);
        return 2;
    }
    unlha32::LibrarySettings settings;
    std::string method = argv[1];
    if (const auto plus = method.find("+best"); plus != std::string::npos) {
        method.resize(plus);
        settings.compression = unlha32::Compression::Best;
    }
    const unlha32::MethodInfo *info = unlha32::FindMethod(method);
    if (info == nullptr) {
        std::fprintf(stderr, "%s: unknown method %s\n", argv[0], method.c_str());
        return 2;
    }
    settings.method = info->method;
    settings.headerLevel = std::stoi(argv[2]);
    std::vector<std::string> args(argv + 3, argv + argc);
    unlha32::CommandOutput out;
    const int result = static_cast<int>(unlha32::RunAddCommand(args, settings, out));
    std::fputs(out.Text().c_str(), stdout);
    return result;
}
