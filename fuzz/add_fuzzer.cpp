// "A" onto an existing archive of arbitrary bytes. Either the archive is
// refused and left byte for byte as it was, or the new archive reads from
// start to end and holds the added file; nothing else is left beside it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "unlha32/dispatch/run_command.h"
#include "unlha32/base/error.h"
#include "unlha32/format/archive_reader.h"

namespace {

struct Layout {
    std::string root;
    std::string archive;
    std::string input;
    std::string before;
};

const Layout &Setup() {
    static const Layout layout = [] {
        Layout l;
        l.root = tavnix_fuzz::ScratchDir();
        l.archive = l.root + "/a.lzh";
        l.input = l.root + "/added.txt";
        const std::string text = "added by the fuzzer, added by the fuzzer\n";
        tavnix_fuzz::WriteWholeFile(l.input, reinterpret_cast<const std::uint8_t *>(text.data()), text.size());
        tavnix_fuzz::WriteWholeFile(l.archive, nullptr, 0);
        l.before = tavnix_fuzz::ListFolder(l.root);
        return l;
    }();
    return layout;
}

std::string Slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void Fail(const char *what, const std::string &output) {
    std::fprintf(stderr, "%s\n%s\n", what, output.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const Layout &layout = Setup();
    tavnix_fuzz::WriteWholeFile(layout.archive, data, size);
    unlha32::KeepExistingFiles keep;
    unlha32::CommandOutput out;
    const int result = static_cast<int>(unlha32::RunCommand("A " + layout.archive + " " + layout.input, keep, out));
    if (out.Text().empty()) Fail("no words", out.Text());
    if (tavnix_fuzz::ListFolder(layout.root) != layout.before) Fail("something left beside the archive", out.Text());
    if (result != 0) {
        if (Slurp(layout.archive) != std::string(reinterpret_cast<const char *>(data), size))
            Fail("a refused archive was changed", out.Text());
        return 0;
    }
    bool added = false;
    try {
        unlha32::ArchiveReader reader(layout.archive);
        while (std::optional<unlha32::MemberHeader> header = reader.Next()) {
            if (header->path == "added.txt") added = true;
        }
    } catch (const unlha32::CorruptArchive &e) {
        Fail(e.what(), out.Text());
    }
    if (!added) Fail("the added file is not in the new archive", out.Text());
    return 0;
}
