// A Scene as a test fixture, for the tests of the file-system layer: the
// target `t/` made, `outside/` beside it, and what they need to look.
#pragma once

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "unlha32/test_support/files.h"
#include "unlha32/test_support/scene.h"

namespace unlha32::test {

class SceneTest : public ::testing::Test {
protected:
    SceneTest() { ::mkdir(target_.c_str(), 0755); }

    // Every entry under `folder`, relative, sorted ("a", "a/b", ...), links not
    // followed; folders without their trailing '/'.
    static std::vector<std::string> Listing(const std::string &folder) {
        std::vector<std::string> names = TreeOf(folder);
        for (std::string &name : names) {
            if (!name.empty() && name.back() == '/') name.pop_back();
        }
        return names;
    }
    static std::optional<struct stat> LStat(const std::string &path) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
        return st;
    }

    Scene scene_;
    std::string base_ = scene_.Base();
    std::string target_ = scene_.Target();
    std::string outside_ = scene_.Outside();
};

}  // namespace unlha32::test
