// Small LHA archives built byte by byte, and the helpers the command tests
// share: a temporary folder, file contents, running a command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "unlha32/test_support/temp_dir.h"

namespace unlha32::test {

// One member of an archive made for a test. Its data is stored as it is
// (-lh0- or any method the test names); the CRC is the data's unless given.
struct TestMember {
    std::string name{};  // raw name bytes, '/' between folders
    std::string data{};
    std::string method = "-lh0-";
    std::optional<std::uint16_t> crc{};
    std::optional<std::uint16_t> unixMode{};
    std::optional<std::string> linkTarget{};  // a symbolic link (-lhd-)
    bool directory = false;                 // a folder (-lhd-)
    std::uint32_t mtime = 1262304000;       // 2010-01-01 00:00:00 UTC
    char osId = 'U';
};

// The archive's bytes. Level 2 headers (names in the file-name extension,
// links as "name|target"); level 0 puts the name in the base header.
std::string BuildArchive(const std::vector<TestMember> &members, int level = 2);

void WriteFile(const std::string &path, const std::string &bytes);
std::optional<std::string> ReadFile(const std::string &path);
bool Exists(const std::string &path);  // without following a final link

// Every entry under `root` (relative paths, folders with a trailing '/'),
// links not followed.
std::vector<std::string> TreeOf(const std::string &root);

struct CommandResult {
    int result;
    std::string output;  // UTF-8 as the library built it
};

// Runs one command line through the commands layer, keeping existing files.
CommandResult Run(const std::string &commandLine);

// Shell-style quoting for tests that run external programs.
std::string ShellQuote(const std::string &text);

// True when `program` is on the PATH.
bool HaveProgram(const std::string &program);

// The member names of a list output, read the way the contents window reads
// them: header up to a '-' line, then the first word of each line (without
// its first character) until the next '-' line.
std::vector<std::string> ListedNames(const std::string &listOutput);

}  // namespace unlha32::test
