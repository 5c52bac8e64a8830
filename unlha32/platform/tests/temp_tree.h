// A scratch folder for a test, holding the extraction folder "target" and a
// folder "outside" that nothing may ever touch.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace unlha32::testing {

class TempTree : public ::testing::Test {
protected:
    void SetUp() override {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/unlha32-fs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        target_ = base_ + "/target";
        outside_ = base_ + "/outside";
        std::filesystem::create_directories(target_);
        std::filesystem::create_directories(outside_);
    }
    void TearDown() override {
        std::error_code ignored;
        // Read-only folders made by a test must not stop the cleanup.
        for (auto it = std::filesystem::recursive_directory_iterator(base_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) ::chmod(it->path().c_str(), 0755);
        }
        std::filesystem::remove_all(base_, ignored);
    }

    static std::string ReadFile(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteFile(const std::string &path, const std::string &contents) {
        std::ofstream(path, std::ios::binary) << contents;
    }
    // Every entry under `folder`, relative, sorted ("a", "a/b", ...), links not followed.
    static std::vector<std::string> Listing(const std::string &folder) {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(folder)) {
            names.push_back(std::filesystem::relative(entry.path(), folder).string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::optional<struct stat> LStat(const std::string &path) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
        return st;
    }

    std::string base_, target_, outside_;
};

}  // namespace unlha32::testing
