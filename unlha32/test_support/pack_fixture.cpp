/*
 * Builds a fixed file tree for packing tests, reads a tree back into entries keyed by path,
 * compares two such trees under keep rules, and runs the add command. MakeFixture sets contents,
 * modes and modification times explicitly, so an extracted tree can be checked against ReadTree of
 * the original. Folders are stamped after their contents, because writing into a folder changes
 * its time. CompareTrees reports each difference as one line of text and returns empty text when
 * the trees match.
 */
#include "unlha32/test_support/pack_fixture.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "unlha32/add/add_command.h"
#include "unlha32/test_support/noise.h"

namespace unlha32::test {

namespace {

void Put(const std::string &path, const std::string &bytes, mode_t mode, std::int64_t mtime) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    chmod(path.c_str(), mode);
    const timespec times[2] = {{mtime, 0}, {mtime, 0}};
    // Both access and modification times get `mtime`, with zero nanoseconds. AT_SYMLINK_NOFOLLOW
    // acts on the path itself.
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

void Folder(const std::string &path) {
    // A folder that already exists is not an error.
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) throw std::runtime_error("mkdir " + path);
}

void Stamp(const std::string &path, mode_t mode, std::int64_t mtime) {
    chmod(path.c_str(), mode);
    const timespec times[2] = {{mtime, 0}, {mtime, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Text-like bytes: words of a small vocabulary, so they compress as prose does.
std::string Prose(std::size_t size, std::uint32_t seed) {
    static const char *kWords[] = {"archive", "member", "header", "window", "table", "the", "of", "and",
                                   "Huffman", "LZSS", "level", "name", "data", "code", "bit", "length",
                                   "distance", "block", "tree", "file", "folder", "time", "mode", "link"};
    std::string out;
    out.reserve(size + 16);
    std::uint32_t x = seed;
    while (out.size() < size) {
        // A linear congruential step. The word, the separator and the occasional number each read
        // different bits of the same state, so one seed fixes the whole text.
        x = x * 1664525u + 1013904223u;
        out += kWords[(x >> 16) % (sizeof kWords / sizeof *kWords)];
        out += (x >> 8) % 13 == 0 ? ".\n" : " ";
        if ((x >> 4) % 97 == 0) out += std::to_string(x % 100000);
    }
    // Trims the last word so the text is exactly `size` bytes.
    out.resize(size);
    return out;
}

void Walk(const std::string &root, const std::string &rel, Tree &tree) {
    DIR *dir = opendir((root + (rel.empty() ? "" : "/" + rel)).c_str());
    if (dir == nullptr) return;
    std::vector<std::string> names;
    while (const dirent *e = readdir(dir)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    // Names are gathered and the directory is closed before recursing, so no directory stream
    // stays open while subfolders are read.
    closedir(dir);
    for (const std::string &n : names) {
        const std::string r = rel.empty() ? n : rel + "/" + n;
        const std::string full = root + "/" + r;
        struct stat st {};
        // lstat, not stat, so a link is recorded as a link with its target text and is not
        // followed.
        if (lstat(full.c_str(), &st) != 0) continue;
        TreeEntry entry;
        // Keeps the permission, setuid, setgid and sticky bits; the file type goes into `kind`.
        entry.mode = st.st_mode & 07777;
        entry.mtime = st.st_mtim.tv_sec;
        entry.mtimeNanoseconds = st.st_mtim.tv_nsec;
        if (S_ISDIR(st.st_mode)) {
            entry.kind = 'd';
            tree[r] = entry;
            Walk(root, r, tree);
        } else if (S_ISLNK(st.st_mode)) {
            entry.kind = 'l';
            char buffer[4096];
            const ssize_t len = readlink(full.c_str(), buffer, sizeof buffer);
            // A failed readlink leaves the content empty.
            entry.content.assign(buffer, len > 0 ? static_cast<std::size_t>(len) : 0);
            tree[r] = entry;
        } else {
            // A file that cannot be read gets "<missing>" as its content, through Slurp.
            entry.content = Slurp(full);
            tree[r] = entry;
        }
    }
}

}  // namespace

void MakeFixture(const std::string &root) {
    const std::string t = root + "/tree";
    Folder(t);
    Put(t + "/empty", "", 0644, 1300000000);
    Put(t + "/window-8k.txt", Prose(8192, 1), 0644, 1300000002);
    Put(t + "/window-32k.txt", Prose(32768, 2), 0644, 1300000004);
    Put(t + "/window-64k.txt", Prose(65536, 3), 0644, 1300000006);
    Put(t + "/several-mb.txt", Prose(3 << 20, 4), 0640, 1400000000);
    Put(t + "/noise.bin", Noise(300000, 5), 0600, 1500000000);
    Put(t + "/script.sh", "#!/bin/sh\necho hello\n", 0755, 1500000002);
    std::string deep = t;
    // Twelve nested folders; leaf.txt sits in the innermost one, tree/d1/…/d12.
    for (const char *part : {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9", "d10", "d11", "d12"}) {
        deep += "/";
        deep += part;
        Folder(deep);
    }
    Put(deep + "/leaf.txt", Prose(1000, 6), 0644, 1600000000);
    Folder(t + "/日本語のフォルダ");
    Put(t + "/日本語のフォルダ/名前 空白.txt", Prose(5000, 7) + "日本語のテキスト", 0644, 1600000002);
    Put(t + "/a name with  blanks .txt", Prose(3000, 8), 0644, 1600000006);
    Folder(t + "/private");
    Put(t + "/private/secret.txt", "s", 0600, 1600000008);
    // The target is relative, so the link resolves to tree/d1/d2/d3 inside the tree. Unlike Put
    // and Stamp, a failure here throws.
    if (symlink("d1/d2/d3", (t + "/link-to-folder").c_str()) != 0) throw std::runtime_error("symlink");
    // Folders last: what is put in them changes their times.
    Stamp(t + "/private", 0700, 1600000010);
    Stamp(t + "/日本語のフォルダ", 0755, 1600000012);
    Stamp(t, 0755, 1600000014);
    Put(root + "/single.txt", Prose(4000, 9), 0644, 1600000016);
    Folder(root + "/utf8-names");
    Put(root + "/utf8-names/ㄅ字と😀.txt", "no Shift-JIS form", 0644, 1600000004);
    Put(root + "/utf8-names/日本語.txt", "Shift-JIS form", 0644, 1600000018);
    Stamp(root + "/utf8-names", 0755, 1600000020);
    Folder(root + "/cp932-names");
    Put(root + "/cp932-names/①～.txt", "circled one, fullwidth tilde", 0644, 1600000022);
    Put(root + "/cp932-names/表示.txt", "a 0x5C trail byte; a time to 100 ns", 0644, 1600000024);
    // The sub-second part is set after Put wrote whole seconds. The folder is stamped only after
    // this.
    const timespec precise[2] = {{1600000024, 123456700}, {1600000024, 123456700}};
    utimensat(AT_FDCWD, (root + "/cp932-names/表示.txt").c_str(), precise, 0);
    Stamp(root + "/cp932-names", 0755, 1600000026);
}

Tree ReadTree(const std::string &root) {
    Tree tree;
    Walk(root, "", tree);
    return tree;
}

std::string CompareTrees(const Tree &expected, const Tree &actual, const Keeps &keeps) {
    std::ostringstream diff;
    std::map<std::string, std::string> wanted;  // name on disk -> expected path
    for (const auto &[path, e] : expected) {
        // Paths the keep rules do not expect, and links when links are not kept, are neither
        // checked nor marked as wanted. When extras are not allowed, such a path shows up as
        // unexpected if it is present on disk.
        if (!keeps.expects(path) || (e.kind == 'l' && !keeps.links)) continue;
        // keeps.name maps an expected path to the name it should have on disk, and the actual tree
        // is looked up by that name.
        const std::string onDisk = keeps.name(path);
        wanted[onDisk] = path;
        const auto it = actual.find(onDisk);
        if (it == actual.end()) {
            diff << "missing: " << path << "\n";
            continue;
        }
        const TreeEntry &a = it->second;
        // A mismatch of kind is reported alone: content, mode and times are not compared for that
        // path.
        if (a.kind != e.kind) {
            diff << "kind of " << path << ": " << a.kind << " instead of " << e.kind << "\n";
            continue;
        }
        if (a.content != e.content) diff << "content of " << path << " differs\n";
        // Modes are skipped for links. Times and nanoseconds are compared only for entries of kind
        // 'f'.
        if (keeps.modes && e.kind != 'l' && a.mode != e.mode) {
            diff << "mode of " << path << ": " << std::oct << a.mode << " instead of " << e.mode << std::dec << "\n";
        }
        if (keeps.times && e.kind == 'f' && a.mtime != e.mtime) {
            diff << "time of " << path << ": " << a.mtime << " instead of " << e.mtime << "\n";
        }
        if (keeps.nanoseconds && e.kind == 'f' && a.mtimeNanoseconds != e.mtimeNanoseconds) {
            diff << "nanoseconds of " << path << ": " << a.mtimeNanoseconds << " instead of " << e.mtimeNanoseconds << "\n";
        }
    }
    for (const auto &[path, a] : actual) {
        if (!keeps.extras && wanted.count(path) == 0) diff << "unexpected: " << path << "\n";
    }
    return diff.str();
}

int Pack(const std::vector<std::string> &args, const LibrarySettings &settings, std::string *output) {
    CommandOutput out;
    const int result = static_cast<int>(RunAddCommand(args, settings, out));
    // Appends instead of replacing, so one string can gather the output of several packs.
    if (output != nullptr) *output += out.Text();
    return result;
}

std::vector<PackCase> AllPackCases() {
    std::vector<PackCase> cases;
    for (const Method method : {Method::Lh5, Method::Lh6, Method::Lh7}) {
        // Nine cases: each of three methods at levels 0, 1 and 2, with compression left as
        // PackCase sets it.
        for (int level : {0, 1, 2}) cases.push_back({method, level});
    }
    return cases;
}

std::string CaseName(const PackCase &c) {
    // Takes the three characters inside the ID's dashes, so "-lh5-" at level 2 with Best gives
    // "lh5_level2_best".
    return std::string(InfoOf(c.method).id.substr(1, 3)) + "_level" + std::to_string(c.level) + (c.compression == Compression::Best ? "_best" : "");
}

}  // namespace unlha32::test
