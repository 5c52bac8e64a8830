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

#include "unlha32/test_support/files.h"
#include "unlha32/test_support/scratch_folder.h"
#include "unlha32/dispatch/run_command.h"
#include "unlha32/base/error.h"
#include "unlha32/format/archive_reader.h"

namespace {

// Paths in the scratch folder shared by every run; before is the folder's listing, which must look
// the same after each command.
struct Layout {
    std::string root;
    std::string archive;
    std::string input;
    std::string before;
};

// Built once per process by the static's initializer; the input file and an empty archive are
// written before the listing is taken, so both count as expected names.
const Layout &Setup() {
    static const Layout layout = [] {
        Layout l;
        l.root = unlha32::test::ProcessScratchFolder();
        l.archive = l.root + "/a.lzh";
        l.input = l.root + "/added.txt";
        const std::string text = "added by the fuzzer, added by the fuzzer\n";
        unlha32::test::WriteFile(l.input, text);
        unlha32::test::WriteFile(l.archive, std::string_view());
        l.before = unlha32::test::NamesIn(l.root);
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
    // Each run only replaces the archive's bytes; the file to add stays as set up.
    unlha32::test::WriteFile(layout.archive, std::string_view(reinterpret_cast<const char *>(data), size));
    unlha32::KeepExistingFiles keep;
    unlha32::CommandOutput out;
    const int result = static_cast<int>(unlha32::RunCommand("A " + layout.archive + " " + layout.input, keep, out));
    // A command must report something in its output, whether it succeeds or is refused.
    if (out.Text().empty()) Fail("no words", out.Text());
    // A temporary or backup file left by "A", even on refusal, changes the listing and aborts.
    if (unlha32::test::NamesIn(layout.root) != layout.before) Fail("something left beside the archive", out.Text());
    // A nonzero result means refused: the archive must then hold exactly the fuzz bytes.
    if (result != 0) {
        if (Slurp(layout.archive) != std::string(reinterpret_cast<const char *>(data), size))
            Fail("a refused archive was changed", out.Text());
        return 0;
    }
    bool added = false;
    // Reads every header to the end, so a CorruptArchive anywhere in the new archive aborts the
    // run.
    try {
        unlha32::ArchiveReader reader(layout.archive);
        while (std::optional<unlha32::MemberHeader> header = reader.Next()) {
            // The check expects the member under its bare name, not the full scratch path given on
            // the command line.
            if (header->path == "added.txt") added = true;
        }
    } catch (const unlha32::CorruptArchive &e) {
        Fail(e.what(), out.Text());
    }
    if (!added) Fail("the added file is not in the new archive", out.Text());
    return 0;
}
