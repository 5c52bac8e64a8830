/*
 * Builds a scratch scene with an outside/ folder holding keep.txt. It also turns folder trees into
 * sorted string lists that a test can compare before and after a run.
 */
#include "unlha32/test_support/scene.h"

#include <algorithm>
#include <filesystem>

#include "unlha32/test_support/files.h"

namespace fs = std::filesystem;

namespace unlha32::test {

// base_ is the canonical form of the temporary folder's path. dir_ is declared before base_, so it
// already exists when this runs.
Scene::Scene() : base_(fs::canonical(dir_.Path()).string()) {
    fs::create_directory(Outside());
    WriteFile(Outside() + "/keep.txt", "untouched");
}

std::vector<std::string> Scene::Describe(const std::string &root) {
    std::vector<std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().lexically_relative(root).string();
        // Checked first because is_directory follows links: a link to a folder is recorded as a
        // link and not entered.
        if (it->is_symlink(ec))
            entries.push_back(name + "->" + fs::read_symlink(it->path(), ec).string());
        else if (it->is_directory(ec))
            entries.push_back(name + "/");
        else
            entries.push_back(name + "=" + ReadFile(it->path().string()).value_or(""));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<std::string> Scene::Surroundings() const {
    std::vector<std::string> entries;
    // Only the names directly in base_ are listed, so changes inside t/ do not show here.
    for (const auto &entry : fs::directory_iterator(base_)) entries.push_back(entry.path().filename().string());
    std::sort(entries.begin(), entries.end());
    for (const std::string &inside : Describe(Outside())) entries.push_back("outside/" + inside);
    return entries;
}

}  // namespace unlha32::test
