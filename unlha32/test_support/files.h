// Files for tests: whole files written and read back, trees listed, and
// the shell for tests that run other programs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unlha32::test {

void WriteFile(const std::string &path, std::string_view bytes);
void WriteFile(const std::string &path, const std::vector<std::uint8_t> &bytes);
// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::string &path);
// The file's bytes, or "<missing>": for comparisons that show what differs.
std::string Slurp(const std::string &path);
// The file's bytes; empty when it cannot be read.
std::vector<std::uint8_t> ReadBytes(const std::string &path);

bool Exists(const std::string &path);  // without following a final link

// Every entry under `root` (relative paths, folders with a trailing '/'),
// links not followed.
std::vector<std::string> TreeOf(const std::string &root);

// Shell-style quoting for tests that run external programs.
std::string ShellQuote(const std::string &text);
// True when `program` is on the PATH.
bool HaveProgram(const std::string &program);
// Runs a shell command; its exit status (-1 when it did not exit).
int Shell(const std::string &command);

}  // namespace unlha32::test
