// The header walk over arbitrary bytes: members then the end, or a
// CorruptArchive; never another exception, a crash, a loop or a huge
// allocation.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "unlha32/test_support/files.h"
#include "unlha32/test_support/scratch_folder.h"
#include "unlha32/base/error.h"
#include "unlha32/format/archive_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string path = unlha32::test::ProcessScratchFolder() + "/input.lzh";
    unlha32::test::WriteFile(path, std::string_view(reinterpret_cast<const char *>(data), size));
    try {
        unlha32::ArchiveReader reader(path);
        std::uint64_t previous = 0;
        std::size_t members = 0;
        while (std::optional<unlha32::MemberHeader> header = reader.Next()) {
            // Every header starts after the previous one's; a walk that goes
            // back or stays put would never end.
            if (members > 0 && header->headerOffset <= previous) {
                std::fprintf(stderr, "header at %llu does not follow the one at %llu\n",
                             static_cast<unsigned long long>(header->headerOffset),
                             static_cast<unsigned long long>(previous));
                std::abort();
            }
            if (header->dataOffset < header->headerOffset || header->headerOffset >= size) std::abort();
            previous = header->headerOffset;
            if (++members > size) std::abort();
        }
        if (reader.Next()) std::abort();  // the end stays the end
    } catch (const unlha32::CorruptArchive &) {
    }
    return 0;
}
