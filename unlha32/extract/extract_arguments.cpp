/*
 * Splits the words of "E" into the archive, an optional target folder and member patterns, and
 * gives the archive's own folder for use when no target is given.
 */
#include "unlha32/extract/extract_arguments.h"

namespace unlha32 {

ExtractArguments ParseExtractArguments(const std::vector<std::string> &args) {
    if (args.empty() || args[0].empty()) throw CommandLineError("書庫ファイルが指定されていません。");
    ExtractArguments result;
    result.archive = args[0];
    std::size_t next = 1;
    // Only a second word ending in '/' is taken as a folder; otherwise that word is the first
    // member. For example, {"a.lzh","out/","x"} gives directory out/ and members {x}.
    if (args.size() > 1 && !args[1].empty() && args[1].back() == '/') {
        result.directory = args[1];
        next = 2;
    }
    result.members.assign(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());
    return result;
}

std::string ArchiveDirectory(const std::string &archivePath) {
    std::size_t slash = archivePath.find_last_of('/');
    if (slash == std::string::npos) return "./";
    return archivePath.substr(0, slash + 1);
}

}  // namespace unlha32
