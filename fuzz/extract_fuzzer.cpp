// "E" over arbitrary archive bytes into a scratch target. Whatever happens,
// nothing may appear beside the target, and no temporary file may stay in it.
// Files are capped at 64 MiB (RLIMIT_FSIZE) so that a member declaring huge
// sizes ends as a write error instead of filling the disk.
#include <signal.h>
#include <sys/resource.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "unlha32/test_support/files.h"
#include "unlha32/test_support/scratch_folder.h"
#include "unlha32/dispatch/run_command.h"

namespace {

struct Layout {
    std::string root;
    std::string target;
    std::string archive;
    std::string before;
};

const Layout &Setup() {
    static const Layout layout = [] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64 << 20, 64 << 20};
        setrlimit(RLIMIT_FSIZE, &limit);
        Layout l;
        l.root = std::filesystem::canonical(unlha32::test::ProcessScratchFolder()).string();
        l.target = l.root + "/target";
        l.archive = l.root + "/input.lzh";
        std::filesystem::create_directory(l.target);
        unlha32::test::WriteFile(l.archive, std::string_view());
        l.before = unlha32::test::NamesIn(l.root);
        return l;
    }();
    return layout;
}

// The library names its pending files (where the file system cannot leave
// them unnamed) ".unlha-", its process id, "-" and eight letters or digits.
// A member may carry such a name itself; it is a leftover only when the
// archive's list does not show it.
bool IsLeftover(const std::string &name, const std::string &listing) {
    constexpr std::string_view prefix = ".unlha-";
    if (name.rfind(prefix, 0) != 0) return false;
    const std::size_t dash = name.find('-', prefix.size());
    if (dash == std::string::npos || dash == prefix.size() || name.size() != dash + 9) return false;
    for (std::size_t i = prefix.size(); i < dash; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    for (char c : name.substr(dash + 1)) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return listing.find(name) == std::string::npos;
}

bool HoldsLeftoverOrOutwardLink(const std::string &folder, const std::string &listing) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (IsLeftover(it->path().filename().string(), listing)) {
            std::fprintf(stderr, "temporary file left: %s\n", it->path().c_str());
            return true;
        }
        if (it->is_symlink(ec)) {
            // A link may dangle, but only inside the target.
            std::filesystem::path resolved = std::filesystem::weakly_canonical(it->path(), ec);
            std::string text = resolved.string();
            if (!ec && text != folder && text.rfind(folder + "/", 0) != 0) {
                std::fprintf(stderr, "link leads outside: %s -> %s\n", it->path().c_str(), text.c_str());
                return true;
            }
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const Layout &layout = Setup();
    unlha32::test::WriteFile(layout.archive, std::string_view(reinterpret_cast<const char *>(data), size));
    unlha32::KeepExistingFiles keep;
    unlha32::CommandOutput out;
    unlha32::RunCommand("E " + layout.archive + " " + layout.target + "/", keep, out);
    if (out.Text().empty()) std::abort();
    std::string after = unlha32::test::NamesIn(layout.root);
    if (after != layout.before) {
        std::fprintf(stderr, "extraction wrote beside its target:\n%s", after.c_str());
        std::abort();
    }
    unlha32::CommandOutput list;
    unlha32::RunCommand("L " + layout.archive, keep, list);
    if (HoldsLeftoverOrOutwardLink(layout.target, list.Text())) std::abort();
    unlha32::test::EmptyFolder(layout.target);
    return 0;
}
