/*
 * Whole-file read and write helpers, a sorted listing of a directory tree that does not follow
 * links, and thin wrappers over the shell for tests that call other programs.
 */
#include "unlha32/test_support/files.h"

#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace unlha32::test {

void WriteFile(const std::string &path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteFile(const std::string &path, const std::vector<std::uint8_t> &bytes) {
    WriteFile(path, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

std::optional<std::string> ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Slurp(const std::string &path) { return ReadFile(path).value_or("<missing>"); }

std::vector<std::uint8_t> ReadBytes(const std::string &path) {
    const std::string bytes = ReadFile(path).value_or("");
    return {bytes.begin(), bytes.end()};
}

bool Exists(const std::string &path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> TreeOf(const std::string &root) {
    // nftw takes a plain function pointer, so the capture-less lambda reaches the result vector
    // and the prefix length through these statics, which are set just before each walk.
    static std::vector<std::string> *entries;
    static std::size_t prefix;
    std::vector<std::string> result;
    entries = &result;
    prefix = root.size() + 1;
    nftw(root.c_str(), [](const char *p, const struct stat *, int type, FTW *) {
        std::string path(p);
        // The root itself is shorter than the prefix and is left out. For root "/t", the path
        // "/t/a" becomes "a".
        if (path.size() < prefix) return 0;
        entries->push_back(path.substr(prefix) + (type == FTW_D || type == FTW_DP ? "/" : ""));
        return 0;
    }, 32, FTW_PHYS);
    std::sort(result.begin(), result.end());
    return result;
}

std::string ShellQuote(const std::string &text) {
    std::string quoted = "'";
    for (char c : text) {
        // A quote inside the text is written as close-quote, escaped quote, reopen, so it's
        // becomes 'it'\''s'.
        if (c == '\'') quoted += "'\\''";
        else quoted.push_back(c);
    }
    return quoted + "'";
}

bool HaveProgram(const std::string &program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

int Shell(const std::string &command) {
    const int status = std::system(command.c_str());
    // A child killed by a signal yields -1 instead of an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace unlha32::test
