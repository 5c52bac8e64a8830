/*
 * Runs one command line by finding its letter in kCommands and calling that runner with the words
 * after it. Both RunCommand and ListMembers wrap their work in SayingFailures, so any exception
 * becomes an output line and a failure result. Runners get the shared settings, prompt, output and
 * optional progress, whether they use them or not.
 */
#include "unlha32/dispatch/run_command.h"

#include <sys/stat.h>

#include <new>
#include <string>
#include <vector>

#include "unlha32/add/add_command.h"
#include "unlha32/dispatch/command_line.h"
#include "unlha32/base/result.h"
#include "unlha32/extract/extract_arguments.h"
#include "unlha32/extract/extract_command.h"
#include "unlha32/pipeline/failure_words.h"
#include "unlha32/list/list_command.h"
#include "unlha32/base/error.h"

namespace unlha32 {

namespace {

// Only a regular file counts; folders and missing paths give false.
bool IsFile(const std::string &path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Result RunList(const std::vector<std::string> &args, const LibrarySettings &settings, OverwritePrompt &, CommandOutput &out,
               Progress *) {
    // An empty first word counts as missing, just as no word at all does.
    if (args.empty() || args[0].empty()) throw CommandLineError("書庫ファイルが指定されていません。");
    std::string archive = args[0];
    if (args.size() > 1) {
        // "L" takes one path; a caller that passed a path with blanks
        // unquoted still means that one file.
        std::string joined = args[0];
        // Example: "L my archive.lzh" split as "my" and "archive.lzh" is tried as "my
        // archive.lzh"; if no such regular file exists, the command is rejected.
        for (std::size_t i = 1; i < args.size(); ++i) joined += " " + args[i];
        if (!IsFile(joined)) throw CommandLineError("L には書庫ファイルを一つだけ指定してください。");
        archive = joined;
    }
    return ListArchive(archive, out, AssumedNameCharset(settings.archiveNames));
}

Result RunExtract(const std::vector<std::string> &args, const LibrarySettings &settings, OverwritePrompt &prompt,
                  CommandOutput &out, Progress *progress) {
    ExtractOptions options;
    options.existingFiles = settings.existingFiles;
    options.keepFolders = settings.keepFolders;
    options.archiveNames = AssumedNameCharset(settings.archiveNames);
    return ExtractArchive(ParseExtractArguments(args), prompt, out, options, progress);
}

Result RunAdd(const std::vector<std::string> &args, const LibrarySettings &settings, OverwritePrompt &,
              CommandOutput &out, Progress *progress) {
    return RunAddCommand(args, settings, out, progress);
}

// Each runner takes the same arguments so one table can hold them all.
struct CommandEntry {
    char letter;
    Result (*run)(const std::vector<std::string> &, const LibrarySettings &, OverwritePrompt &, CommandOutput &,
                  Progress *);
};

constexpr CommandEntry kCommands[] = {
    {'L', RunList},
    {'E', RunExtract},
    {'A', RunAdd},
};

}  // namespace

Result RunCommand(std::string_view commandLine, OverwritePrompt &prompt, CommandOutput &out,
                  const LibrarySettings &settings, Progress *progress) {
    return SayingFailures(out, [&] {
        ParsedCommand command = ParseCommand(commandLine);
        // ParseCommand accepts any letter, so a letter missing from the table falls through to the
        // error below.
        for (const CommandEntry &entry : kCommands) {
            if (entry.letter == command.letter) return entry.run(command.args, settings, prompt, out, progress);
        }
        throw CommandLineError(std::string("コマンド「") + command.letter +
                               "」は不明です。L (一覧)、E (展開) または A (追加) を指定してください。");
    });
}

Result ListMembers(const std::string &archivePath, const MemberVisitor &visit, CommandOutput &out,
                   const LibrarySettings &settings) {
    return SayingFailures(out, [&] {
        if (archivePath.empty()) throw CommandLineError("書庫ファイルが指定されていません。");
        // WalkMembers hands each member to visit, and its end state gives both the closing output
        // and the result.
        const MemberWalkEnd end = WalkMembers(archivePath, AssumedNameCharset(settings.archiveNames), visit);
        SayAfterMembers(end, out);
        return end.result;
    });
}

}  // namespace unlha32
