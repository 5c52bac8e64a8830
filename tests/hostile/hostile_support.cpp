/*
 * Gives the hostile tests a scene and helpers. Scene makes a canonical base holding an outside
 * folder with keep.txt. Describe flattens a tree into sorted lines (name/, name->target,
 * name=contents), and Surroundings lists the base's top-level names beside the outside folder's
 * whole tree, so a test can compare before and after. RunLine sends commands other than E to the
 * dispatcher but runs E itself inside SayingFailures with PlentyOfSpace as its free-space query.
 * PeakMemoryGrowthKiB reads /proc counters around a callable.
 */
#include "tests/hostile/hostile_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "unlha32/dispatch/command_line.h"
#include "unlha32/dispatch/run_command.h"
#include "unlha32/extract/extract_command.h"
#include "unlha32/pipeline/failure_words.h"

namespace fs = std::filesystem;

namespace hostile {

// fs::canonical resolves links and dots, so every name built from base_ is a plain absolute path.
Scene::Scene() : base_(fs::canonical(dir_.Path()).string()) {
    fs::create_directory(Outside());
    WriteFile(Outside() + "/keep.txt", "untouched");
}

Scene::~Scene() = default;  // the folder goes with all it holds, read-only folders too

std::vector<std::string> Scene::Describe(const std::string &root) {
    std::vector<std::string> entries;
    std::error_code ec;
    // The error_code overloads end the walk rather than throw, so a missing root yields an empty
    // list.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().lexically_relative(root).string();
        // Links are tested first because is_directory follows them, and the default iterator
        // options do not descend into a linked folder, so a link pointing out shows only as
        // name->target.
        if (it->is_symlink(ec))
            entries.push_back(name + "->" + fs::read_symlink(it->path(), ec).string());
        else if (it->is_directory(ec))
            entries.push_back(name + "/");
        else
            entries.push_back(name + "=" + ReadFile(it->path().string()));
    }
    // Sorting makes the result independent of directory order, so it compares with the tests'
    // expected lists.
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<std::string> Scene::Surroundings() const {
    std::vector<std::string> entries;
    // Top-level names only, then the outside folder in full under an "outside/" prefix, so
    // anything new at either place changes the result.
    for (const auto &entry : fs::directory_iterator(base_)) entries.push_back(entry.path().filename().string());
    std::sort(entries.begin(), entries.end());
    for (const std::string &inside : Describe(Outside())) entries.push_back("outside/" + inside);
    return entries;
}

void WriteFile(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Outcome RunLine(const std::string &commandLine, const unlha32::LibrarySettings &settings) {
    unlha32::KeepExistingFiles keep;
    unlha32::CommandOutput out;
    const unlha32::ParsedCommand command = unlha32::ParseCommand(commandLine);
    // Every command except E goes straight through RunCommand, with keep and the caller's
    // settings.
    if (command.letter != 'E') return {static_cast<int>(unlha32::RunCommand(commandLine, keep, out, settings)), out.Text()};
    // "E" as the dispatcher runs it, on a disk of a known size.
    const unlha32::Result result = unlha32::SayingFailures(out, [&] {
        unlha32::ExtractOptions options{settings.existingFiles, settings.keepFolders, PlentyOfSpace};
        return unlha32::ExtractArchive(unlha32::ParseExtractArguments(command.args), keep, out, options);
    });
    return {static_cast<int>(result), out.Text()};
}

// Ignores its argument and always answers kPlentyOfSpace.
std::optional<std::uint64_t> PlentyOfSpace(int) { return kPlentyOfSpace; }

namespace {

std::optional<long> StatusKiB(const char *field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // For a line like "VmRSS:   1234 kB", stol skips the spaces and stops at " kB", giving
        // 1234.
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    }
    // nullopt when the field is absent or the file cannot be read.
    return std::nullopt;
}

}  // namespace

std::optional<long> PeakMemoryGrowthKiB(const std::function<void()> &run) {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";  // the high-water mark starts again from what is resident now
    clear.flush();
    // Resident size before the run is the baseline: a peak of 50000 KiB over 20000 before reports
    // 30000.
    const std::optional<long> before = StatusKiB("VmRSS:");
    run();
    const std::optional<long> peak = StatusKiB("VmHWM:");
    // No figure if clear_refs could not be written, since the mark would then include earlier
    // peaks, or if either field is missing.
    if (!clear.good() || !before || !peak) return std::nullopt;
    return *peak - *before;
}

}  // namespace hostile
