// The scene of a test that extracts or packs where it must not reach: a
// scratch folder holding the archive, the target `t/`, and a folder
// `outside/` (with outside/keep.txt) that nothing may touch.
#pragma once

#include <string>
#include <vector>

#include "unlha32/test_support/temp_dir.h"

namespace unlha32::test {

class Scene {
public:
    Scene();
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
    TempDir dir_;  // removed with all it holds, read-only folders too
    std::string base_;
};

}  // namespace unlha32::test
