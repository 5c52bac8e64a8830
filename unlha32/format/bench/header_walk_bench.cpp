// How fast a listing walks the headers of a large archive, and how fast it
// reads past damage: builds the archives in the temporary folder, then
// walks them.
//   unlha32_format_bench [members] [MiB behind a zeroed header]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "unlha32/format/archive_reader.h"
#include "unlha32/format/header_writer.h"

namespace {

using namespace unlha32;
namespace fs = std::filesystem;

fs::path TempPath(const std::string &what) {
    return fs::temp_directory_path() / ("unlha32-format-bench-" + what + "-" + std::to_string(::getpid()) + ".lzh");
}

void WriteStored(std::ofstream &out, const std::string &name, const std::string &data, int level) {
    MemberHeader h;
    h.path = name;
    h.osId = 'M';
    h.method = "-lh0-";
    h.compressedSize = h.originalSize = data.size();
    const auto header = BuildHeader(h, level);
    out.write(reinterpret_cast<const char *>(header.data()), static_cast<std::streamsize>(header.size()));
    out << data;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Many small members at levels 0 to 2: the cost of a header.
bool HeaderWalk(long count) {
    const fs::path path = TempPath("walk");
    {
        std::ofstream out(path, std::ios::binary);
        const std::string data(100, 'x');
        for (long i = 0; i < count; ++i) {
            WriteStored(out, "folder/sub/member-" + std::to_string(i) + ".txt", data, static_cast<int>(i % 3));
        }
        out.put(0);
    }
    const auto start = std::chrono::steady_clock::now();
    ArchiveReader reader(path.string());
    long members = 0;
    while (reader.Next()) ++members;
    const double seconds = SecondsSince(start);
    std::printf("| header walk | members | archive MiB | seconds | headers/s | reads | MiB read |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    std::printf("| levels 0-2 mixed | %ld | %.1f | %.3f | %.0f | %llu | %.1f |\n", members,
                static_cast<double>(reader.File().Size()) / 1048576.0, seconds, static_cast<double>(members) / seconds,
                static_cast<unsigned long long>(reader.File().ReadCalls()),
                static_cast<double>(reader.File().BytesRead()) / 1048576.0);
    fs::remove(path);
    return members == count;
}

// A member of `mebibytes` of noise whose header was zeroed, between two
// small ones: the walk finds the last one by scanning all of the noise. Set
// beside one plain read of the whole file.
bool ReadPastDamage(long mebibytes) {
    const fs::path path = TempPath("damaged");
    {
        std::ofstream out(path, std::ios::binary);
        WriteStored(out, "before.txt", "before", 2);
        std::string noise(static_cast<std::size_t>(mebibytes) << 20, '\0');
        std::mt19937_64 random(7);
        for (std::size_t i = 0; i + 8 <= noise.size(); i += 8) {
            const std::uint64_t r = random();
            for (int b = 0; b < 8; ++b) noise[i + static_cast<std::size_t>(b)] = static_cast<char>(r >> (8 * b));
        }
        out << std::string(40, '\0');  // where the big member's header was
        out << noise;
        WriteStored(out, "after.txt", "after", 2);
        out.put(0);
    }
    auto start = std::chrono::steady_clock::now();
    ArchiveReader reader(path.string());
    reader.ReadPastDamage([](const SkippedBytes &) {});
    long members = 0;
    while (reader.Next()) ++members;
    const double walk = SecondsSince(start);

    start = std::chrono::steady_clock::now();
    const ArchiveFile file(path.string());
    std::vector<std::uint8_t> block(1 << 20);
    for (std::uint64_t at = 0; at < file.Size(); at += block.size()) file.ReadAt(at, block.data(), block.size());
    const double plain = SecondsSince(start);

    const double mib = static_cast<double>(file.Size()) / 1048576.0;
    std::printf("\n| read past damage | archive MiB | members found | seconds | MiB/s | one plain read, s | ratio |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    std::printf("| zeroed header before %ld MiB of noise | %.1f | %ld of 2 | %.3f | %.0f | %.3f | %.2f |\n", mebibytes,
                mib, members, walk, mib / walk, plain, walk / plain);
    fs::remove(path);
    return members == 2;
}

}  // namespace

int main(int argc, char **argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 200000;
    const long mebibytes = argc > 2 ? std::atol(argv[2]) : 256;
    const bool walked = HeaderWalk(count);
    const bool recovered = ReadPastDamage(mebibytes);
    return walked && recovered ? 0 : 1;
}
