/*
 * Finds the corpus folder from the environment, lists its archive files in sorted order, and
 * parses the key/value header lists kept beside them. A header list is a run of blocks separated
 * by "--" lines. A line counts as a key only when the text before ": " is non-empty and made of
 * lowercase letters or underscores. Any other line extends the value of the previous key.
 */
#include "unlha32/test_support/corpus.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace unlha32::test {
namespace fs = std::filesystem;

std::optional<std::filesystem::path> CorpusDir() {
    const char *dir = std::getenv("TAVNIX_CORPUS");
    if (dir == nullptr || *dir == '\0') return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
    return std::filesystem::path(dir);
}

std::vector<fs::path> CorpusArchives(const fs::path &dir) {
    std::vector<fs::path> out;
    for (const auto &entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        // Header lists and notes are skipped by name. Everything else counts as an archive,
        // whatever its extension.
        if (name.ends_with("-hdr.txt") || ext == ".txt" || ext == ".md") continue;
        out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<HeaderBlock> ReadHeaderList(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<HeaderBlock> blocks;
    HeaderBlock current;
    std::string lastKey;
    std::string line;
    std::istringstream lines(text.str());
    while (std::getline(lines, line)) {
        if (line == "--") {
            blocks.push_back(std::move(current));
            // The moved-from map is cleared so the next block starts empty. Two "--" lines in a
            // row push an empty block.
            current.clear();
            lastKey.clear();
            continue;
        }
        const auto colon = line.find(": ");
        const bool isKey = colon != std::string::npos && colon > 0 &&
                           std::all_of(line.begin(), line.begin() + static_cast<long>(colon),
                                       [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
        if (isKey) {
            lastKey = line.substr(0, colon);
            current[lastKey] = line.substr(colon + 2);
        } else if (!lastKey.empty()) {
            current[lastKey] += "\n" + line;  // the value goes on over a line break
        }
    }
    // A final block with no trailing "--" is kept, but an empty tail is not.
    if (!current.empty()) blocks.push_back(std::move(current));
    return blocks;
}

}  // namespace unlha32::test
