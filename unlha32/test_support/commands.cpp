/*
 * Runs command lines through the library's dispatcher, except for extraction ("E"), which is
 * driven here so that its free-space query always answers kPlentyOfSpace. It also parses list
 * output into member names. The line is parsed only to spot "E": a line that does not parse goes
 * to the dispatcher, which reports what is wrong with it.
 */
#include "unlha32/test_support/commands.h"

#include <exception>

#include "unlha32/dispatch/command_line.h"
#include "unlha32/dispatch/run_command.h"
#include "unlha32/extract/extract_command.h"
#include "unlha32/pipeline/failure_words.h"

namespace unlha32::test {

CommandResult Run(const std::string &commandLine, const LibrarySettings &settings) {
    KeepExistingFiles keep;
    CommandOutput out;
    std::optional<ParsedCommand> command;
    try {
        command = ParseCommand(commandLine);
    } catch (const std::exception &) {
        // The dispatcher says what is wrong with it.
    }
    if (!command || command->letter != 'E') {
        return {static_cast<int>(RunCommand(commandLine, keep, out, settings)), out.Text()};
    }
    // "E" as the dispatcher runs it, on a disk of a known size.
    const Result result = SayingFailures(out, [&] {
        ExtractOptions options{settings.existingFiles, settings.keepFolders, PlentyOfSpace,
                               AssumedNameCharset(settings.archiveNames)};
        return ExtractArchive(ParseExtractArguments(command->args), keep, out, options);
    });
    return {static_cast<int>(result), out.Text()};
}

std::optional<std::uint64_t> PlentyOfSpace(int) { return kPlentyOfSpace; }

std::vector<std::string> ListedNames(const std::string &listOutput) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t lf = listOutput.find('\n', start);
        if (lf == std::string::npos) break;
        std::string line = listOutput.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The contents window drops the first character of every line after the first.
        if (!lines.empty() || start > 0) line = line.empty() ? line : line.substr(1);
        lines.push_back(line);
        start = lf + 1;
    }
    std::vector<std::string> names;
    std::size_t i = 0;
    while (i < lines.size() && (lines[i].empty() || lines[i][0] != '-')) ++i;
    for (++i; i < lines.size() && (lines[i].empty() || lines[i][0] != '-'); ++i) {
        std::string line = lines[i];
        std::size_t begin = line.find_first_not_of(' ');
        // Lines that hold only blanks add no name.
        if (begin == std::string::npos) continue;
        std::string name = line.substr(begin, line.find(' ', begin) - begin);
        // A word that begins with '-' is not a name.
        if (name[0] != '-') names.push_back(name);
    }
    return names;
}

}  // namespace unlha32::test
