// The header walk over arbitrary bytes, strict and reading past damage:
// members then the end, or a CorruptArchive; never another exception, a
// crash, a loop, a huge allocation, a skip that points outside the file, or
// reads beyond a small multiple of the file's size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "unlha32/base/error.h"
#include "unlha32/format/archive_reader.h"
#include "unlha32/test_support/files.h"
#include "unlha32/test_support/scratch_folder.h"

namespace {

[[noreturn]] void Fail(const char *what, std::uint64_t a, std::uint64_t b) {
    std::fprintf(stderr, "%s (%llu, %llu)\n", what, static_cast<unsigned long long>(a), static_cast<unsigned long long>(b));
    std::abort();
}

// What one walk may read: each header once in a first read of a few hundred
// bytes (which for the smallest members covers the next ones too), the
// window that scans move forward, and the fixed reads of a walk's start and
// end.
constexpr std::uint64_t kReadsPerByte = 32;
constexpr std::uint64_t kFixedReadBytes = 8u << 20;

void Walk(const std::string &path, std::size_t size, bool pastDamage) {
    unlha32::ArchiveReader reader(path);
    if (pastDamage) {
        reader.ReadPastDamage([size](const unlha32::SkippedBytes &skipped) {
            if (skipped.at > size) Fail("a skip starts past the file", skipped.at, size);
            if (skipped.resumeAt && *skipped.resumeAt > size) Fail("a skip resumes past the file", *skipped.resumeAt, size);
        });
    }
    try {
        std::uint64_t previous = 0;
        std::size_t members = 0;
        while (std::optional<unlha32::MemberHeader> header = reader.Next()) {
            // Every header starts after the previous one's; a walk that goes
            // back or stays put would never end.
            if (members > 0 && header->headerOffset <= previous) Fail("a header does not follow", header->headerOffset, previous);
            if (header->dataOffset < header->headerOffset || header->headerOffset >= size) {
                Fail("a header outside the file", header->headerOffset, size);
            }
            previous = header->headerOffset;
            if (++members > size) Fail("more members than bytes", members, size);
        }
        if (reader.Next()) std::abort();  // the end stays the end
    } catch (const unlha32::CorruptArchive &) {
    }
    const std::uint64_t read = reader.File().BytesRead();
    if (read > kReadsPerByte * size + kFixedReadBytes) Fail("the walk read too much", read, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string path = unlha32::test::ProcessScratchFolder() + "/input.lzh";
    unlha32::test::WriteFile(path, std::string_view(reinterpret_cast<const char *>(data), size));
    Walk(path, size, false);
    Walk(path, size, true);
    return 0;
}
