// A scratch folder for programs that have no test fixture to make one (the
// fuzz targets, under libFuzzer's own main), and folders emptied and listed
// whatever the members written there left behind.
#pragma once

#include <string>

namespace unlha32::test {

// A folder made once per process under $TMPDIR (or /tmp), removed at exit.
const std::string &ProcessScratchFolder();

// Removes everything under `path` (links not followed), keeping `path`
// itself, even where a member left a folder without write or search
// permission; aborts when it cannot, since a harness that cannot clean up
// tests nothing after.
void EmptyFolder(const std::string &path);

// Names directly inside `path`, sorted, one per line.
std::string NamesIn(const std::string &path);

}  // namespace unlha32::test
