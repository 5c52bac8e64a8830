// How fast a listing walks the headers of a large archive: builds one with
// many small stored members in the temporary folder, then reads every header.
//   unlha32_format_bench [members]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "unlha32/format/archive_reader.h"
#include "unlha32/format/header_writer.h"

int main(int argc, char **argv) {
    using namespace unlha32;
    const long count = argc > 1 ? std::atol(argv[1]) : 200000;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("unlha32-format-bench-" + std::to_string(::getpid()) + ".lzh");
    const std::string data(100, 'x');
    {
        std::ofstream out(path, std::ios::binary);
        for (long i = 0; i < count; ++i) {
            MemberHeader h;
            h.path = "folder/sub/member-" + std::to_string(i) + ".txt";
            h.osId = 'M';
            h.method = "-lh0-";
            h.compressedSize = h.originalSize = data.size();
            const auto header = BuildHeader(h, static_cast<int>(i % 3));
            out.write(reinterpret_cast<const char *>(header.data()), static_cast<std::streamsize>(header.size()));
            out << data;
        }
        out.put(0);
    }
    const auto start = std::chrono::steady_clock::now();
    ArchiveReader reader(path.string());
    long members = 0;
    while (reader.Next()) ++members;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("| header walk | members | archive MiB | seconds | headers/s | reads | MiB read |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    std::printf("| levels 0-2 mixed | %ld | %.1f | %.3f | %.0f | %llu | %.1f |\n", members,
                static_cast<double>(reader.File().Size()) / 1048576.0, seconds, static_cast<double>(members) / seconds,
                static_cast<unsigned long long>(reader.File().ReadCalls()),
                static_cast<double>(reader.File().BytesRead()) / 1048576.0);
    std::filesystem::remove(path);
    return members == count ? 0 : 1;
}
