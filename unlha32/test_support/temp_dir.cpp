/*
 * Makes a uniquely named folder under TMPDIR (or /tmp when TMPDIR is unset or empty), writes test
 * files into it, and deletes its whole tree on destruction. The destructor walks the tree twice:
 * first to give the owner full rights on every folder, then depth-first to remove each entry.
 */
#include "unlha32/test_support/temp_dir.h"

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace unlha32::test {

TempDir::TempDir() {
    const char *base = getenv("TMPDIR");
    // mkdtemp replaces the trailing six X's in place, so the pattern must be a writable buffer
    // that ends in them.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/unlha32-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Folders extracted read-only must be opened up before they can be emptied.
    nftw(path_.c_str(), [](const char *p, const struct stat *st, int type, FTW *) {
        // Keeps the folder's permission bits and adds rwx for the owner, so that its entries can
        // be listed and unlinked.
        if (type == FTW_D) chmod(p, (st->st_mode & 07777) | 0700);
        return 0;
    }, 32, FTW_PHYS);
    // What cannot be removed is left: the walk goes on to the rest.
    nftw(path_.c_str(), [](const char *p, const struct stat *, int, FTW *) {
        // FTW_DEPTH visits a folder's contents before the folder, so the folder is already empty
        // when std::remove reaches it; FTW_PHYS removes a link itself rather than following it.
        std::remove(p);
        return 0;
    }, 32, FTW_DEPTH | FTW_PHYS);
}

std::string TempDir::Write(const std::string &name, std::string_view bytes) const {
    const std::string file = *this / name;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failed open and a short write both throw.
    if (!out) throw std::runtime_error("cannot write " + file);
    return file;
}

std::string TempDir::Write(const std::string &name, const std::vector<std::uint8_t> &bytes) const {
    return Write(name, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

}  // namespace unlha32::test
