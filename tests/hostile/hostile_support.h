// The scene of every hostile-archive test: a scratch folder holding the
// archive, a folder `outside/` that nothing may touch, and the target `t/`.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "unlha32/settings/library_settings.h"
#include "unlha32/test_support/temp_dir.h"

namespace hostile {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;

    const std::string &Base() const { return base_; }
    std::string Archive() const { return base_ + "/a.lzh"; }
    std::string Target() const { return base_ + "/t"; }
    std::string Outside() const { return base_ + "/outside"; }

    // Everything under `root`, sorted: "dir/", "file=contents", "link->target".
    // Links are not followed.
    static std::vector<std::string> Describe(const std::string &root);
    // What sits beside the target and in outside/: must never change.
    std::vector<std::string> Surroundings() const;

private:
    unlha32::test::TempDir dir_;
    std::string base_;
};

void WriteFile(const std::string &path, const std::string &bytes);
std::string ReadFile(const std::string &path);

struct Outcome {
    int result;
    std::string output;
};
// One command line through the library's dispatcher, as `settings` say
// (by default existing files are kept: nobody is asked).
// Runs a command line as the dispatcher does; "E" meets a file system with
// kPlentyOfSpace free bytes, whatever the machine's disk holds.
Outcome RunLine(const std::string &commandLine, const unlha32::LibrarySettings &settings = {});

// 1 TiB: more than any honest test archive declares, less than a bomb's.
inline constexpr std::uint64_t kPlentyOfSpace = std::uint64_t{1} << 40;
std::optional<std::uint64_t> PlentyOfSpace(int folderFd);

// How much more memory (KiB) the process held at its peak during `run` than
// before it, or nothing where the system cannot say (no /proc, Linux < 4.0).
std::optional<long> PeakMemoryGrowthKiB(const std::function<void()> &run);

}  // namespace hostile
