// A folder of files that shows what packing must keep, and the means to
// compare it with what an extraction gave back.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "unlha32/settings/library_settings.h"
#include "unlha32/test_support/files.h"

namespace unlha32::test {

// Fills `root` (which must exist) with: an empty file, files of exactly one
// window of each method, a text of several MB, incompressible bytes, a deep
// folder, Japanese names (one with a character that Shift-JIS lacks), names
// with blanks, a symbolic link, and files and folders with their own modes
// and times. Every name under `root`/tree has a Shift-JIS form;
// `root`/single.txt is a file on its own; `root`/utf8-names holds a name
// that Shift-JIS lacks beside one it has; `root`/cp932-names holds names
// that only code page 932 has (①, ～) and one whose second byte is 0x5C
// (表), with a time to 100 ns.
void MakeFixture(const std::string &root);

struct TreeEntry {
    char kind = 'f';      // 'f' file, 'd' folder, 'l' link
    std::string content;  // a file's bytes, a link's target
    mode_t mode = 0;      // permission bits
    std::int64_t mtime = 0;
    long mtimeNanoseconds = 0;
};

// Path (relative to `root`, as bytes) -> entry, links not followed.
using Tree = std::map<std::string, TreeEntry>;
Tree ReadTree(const std::string &root);

// What an extractor is expected to keep.
struct Keeps {
    bool links = true;
    bool modes = true;
    bool times = true;
    bool nanoseconds = false;  // the part of a time below a second
    // Maps an expected UTF-8 path to the bytes the tool gives it on disk.
    std::function<std::string(const std::string &)> name = [](const std::string &p) { return p; };
    // Leaves out the paths the tool cannot be expected to restore.
    std::function<bool(const std::string &)> expects = [](const std::string &) { return true; };
    // Whether entries beyond the expected ones may appear (a link made into
    // a folder, a folder made for a name in another charset).
    bool extras = false;
};

// Empty when `actual` holds `expected` as `keeps` says; else what differs.
std::string CompareTrees(const Tree &expected, const Tree &actual, const Keeps &keeps);

// Packs with RunAddCommand; returns its result and appends its output.
int Pack(const std::vector<std::string> &args, const LibrarySettings &settings, std::string *output = nullptr);

// "-lh5-" and so on with the header level, for test names.
struct PackCase {
    Method method;
    int level;
    Compression compression = Compression::Default;
};
std::vector<PackCase> AllPackCases();
std::string CaseName(const PackCase &c);
inline void PrintTo(const PackCase &c, std::ostream *os) {
    *os << InfoOf(c.method).id << " level " << c.level << (c.compression == Compression::Best ? " best" : "");
}

}  // namespace unlha32::test
