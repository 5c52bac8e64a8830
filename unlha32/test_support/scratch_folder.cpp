/*
 * Makes one scratch folder per process, removed through atexit, and empties or lists folders.
 * Failing to make or empty a folder aborts the process through Fail.
 */
#include "unlha32/test_support/scratch_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace unlha32::test {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string &what) {
    std::fprintf(stderr, "scratch folder: %s\n", what.c_str());
    std::abort();
}

void RemoveScratch() {
    std::error_code ignored;
    fs::remove_all(ProcessScratchFolder(), ignored);
}

}  // namespace

const std::string &ProcessScratchFolder() {
    static const std::string dir = [] {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tavnix-fuzz-XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated copy.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) Fail("cannot make a scratch folder");
        return std::string(name.data());
    }();
    // Registered once, on the first call, after the folder exists. Errors during the removal at
    // exit are ignored.
    static const bool registered = [] { return std::atexit(RemoveScratch) == 0; }();
    (void)registered;
    return dir;
}

void EmptyFolder(const std::string &path) {
    std::error_code ec;
    // A member may have left a folder without write or search permission.
    for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Gives each folder owner rwx as it is reached, before the walk descends into it, so its
        // contents can be listed and removed. Links are skipped because permissions would follow
        // them to their targets.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    for (const auto &entry : fs::directory_iterator(path, ec)) {
        // nofollow keeps a top-level link from changing what it points at.
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, ec);
        fs::remove_all(entry.path(), ec);
        if (ec) Fail("cannot empty " + path + ": " + ec.message());
    }
}

std::string NamesIn(const std::string &path) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(path, ec)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    std::string text;
    // Every name ends with a newline: names b and a give a, newline, b, newline. An empty or
    // unreadable folder gives an empty string.
    for (const auto &name : names) text += name + "\n";
    return text;
}

}  // namespace unlha32::test
