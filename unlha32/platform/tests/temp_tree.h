// A scratch folder for a test, holding the extraction folder "target" and a
// folder "outside" that nothing may ever touch.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "unlha32/test_support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace unlha32::test {

class TempTree : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = temp_.Path();
        target_ = base_ + "/target";
        outside_ = base_ + "/outside";
        std::filesystem::create_directories(target_);
        std::filesystem::create_directories(outside_);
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

    test::TempDir temp_;  // removed with all it holds, read-only folders too
    std::string base_, target_, outside_;
};

}  // namespace unlha32::test
