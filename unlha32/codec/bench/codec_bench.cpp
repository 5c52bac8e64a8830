// Decoding speed of the -lh5-, -lh6- and -lh7- decoders, and of PMarc's
// -pm1- and -pm2-.
//
// At start-up the benchmark packs a few MB of this machine's own files (text
// from /usr/share, a program from /usr/bin) with jlha, once per method (and
// with the tests' PMarc writers, which no other tool on Linux has), and then
// decodes each stream from memory into a sink that only checksums. Run as
//   unlha32_codec_bench [google-benchmark options]
// or, to time a whole extraction the way other LHA tools do it,
//   unlha32_codec_bench extract ARCHIVE OUTPUT-FILE
// which decodes the first member of ARCHIVE into OUTPUT-FILE and checks its CRC.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "unlha32/codec/decode/decoder.h"
#include "unlha32/test_support/bit_writer.h"
#include "unlha32/test_support/pmarc_encoders.h"
#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/temp_dir.h"
#include "unlha32/test_support/test_archive.h"

namespace {

using namespace unlha32;
using namespace unlha32::test;
namespace fs = std::filesystem;

constexpr std::size_t kTextBytes = 5 << 20;
constexpr std::size_t kProgramBytes = 3 << 20;

// Text files under `root`, in a fixed order, up to `limit` bytes.
void AppendTree(Bytes &data, const fs::path &root, std::size_t limit) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec))
        if (it->is_regular_file() && !it->is_symlink()) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    const std::size_t end = data.size() + limit;
    for (const auto &f : files) {
        if (data.size() >= end) break;
        const Bytes b = ReadBytes((f).string());
        data.insert(data.end(), b.begin(), b.begin() + static_cast<long>(std::min(b.size(), end - data.size())));
    }
}

Bytes SampleData() {
    Bytes data;
    for (const char *dir : {"/usr/share/cmake-3.25", "/usr/share/cmake", "/usr/share/perl", "/usr/share/doc"}) {
        if (data.size() >= kTextBytes) break;
        if (fs::is_directory(dir)) AppendTree(data, dir, kTextBytes - data.size());
    }
    for (const char *program : {"/usr/bin/cmake", "/usr/bin/g++", "/bin/bash"}) {
        if (!fs::exists(program)) continue;
        const Bytes b = ReadBytes(program);
        data.insert(data.end(), b.begin(), b.begin() + static_cast<long>(std::min(b.size(), kProgramBytes)));
        break;
    }
    return data;
}

struct Packed {
    Bytes archive;
    MemberHeader member;
};

Packed Pack(const fs::path &dir, const std::string &level) {
    const std::string name = "lh" + level + ".lzh";
    const std::string command =
        "cd '" + dir.string() + "' && jlha ao" + level + " " + name + " sample.bin >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("jlha failed: " + command);
    Packed p{ReadBytes((dir / name).string()), {}};
    p.member = ReadMembers(p.archive).at(0);
    return p;
}

// A PMarc stream of `data`, as a member at the start of its "archive".
Packed PackPmarc(const Bytes &data, Method method) {
    Packed p;
    p.archive = method == Method::Pm1 ? EncodePm1(data) : EncodePm2(data);
    p.member.knownMethod = method;
    p.member.compressedSize = p.archive.size();
    p.member.originalSize = data.size();
    return p;
}

class NullSink : public ByteSink {
public:
    void Write(const std::uint8_t *, std::size_t size) override { bytes += size; }
    std::uint64_t bytes = 0;
};

void Decode(benchmark::State &state, const Packed *packed) {
    const MemberHeader &m = packed->member;
    for (auto _ : state) {
        MemorySource source(packed->archive.data() + m.dataOffset, m.compressedSize);
        NullSink sink;
        DecodeMember(*m.knownMethod, source, m.originalSize, sink);
        benchmark::DoNotOptimize(sink.bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * m.originalSize));
    state.counters["ratio%"] = 100.0 * static_cast<double>(m.compressedSize) / static_cast<double>(m.originalSize);
}

// Reads the member's data from the archive file in large pieces and writes
// the member to a file: the same work an extraction does.
int Extract(const char *archivePath, const char *outputPath) {
    std::FILE *in = std::fopen(archivePath, "rb");
    std::FILE *out = std::fopen(outputPath, "wb");
    if (!in || !out) return 1;
    Bytes head(64 * 1024);
    head.resize(std::fread(head.data(), 1, head.size(), in));
    const MemberHeader m = ReadMembers(head).at(0);
    std::fseek(in, static_cast<long>(m.dataOffset), SEEK_SET);

    struct FileSource : ByteSource {
        std::FILE *file;
        std::uint64_t left;
        std::size_t Read(std::uint8_t *buffer, std::size_t max) override {
            const std::size_t n = std::fread(buffer, 1, std::min<std::uint64_t>(max, left), file);
            left -= n;
            return n;
        }
    } source;
    source.file = in;
    source.left = m.compressedSize;
    struct FileSink : ByteSink {
        std::FILE *file;
        std::uint16_t crc = 0;
        void Write(const std::uint8_t *data, std::size_t size) override {
            crc = Crc16(crc, data, size);
            if (std::fwrite(data, 1, size, file) != size) throw std::runtime_error("write failed");
        }
    } sink;
    sink.file = out;
    DecodeMember(*m.knownMethod, source, m.originalSize, sink);
    std::fclose(in);
    if (std::fclose(out) != 0) return 1;
    if (sink.crc != m.crc) {
        std::cerr << "CRC mismatch\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 4 && std::string(argv[1]) == "extract") return Extract(argv[2], argv[3]);

    if (std::system("command -v jlha >/dev/null 2>&1") != 0) {
        std::cerr << "jlha is not installed (Debian package jlha-utils); nothing to measure\n";
        return 0;
    }
    TempDir dir;
    const Bytes sample = SampleData();
    WriteFile(dir / "sample.bin", sample);
    static Packed pmarc[2] = {PackPmarc(sample, Method::Pm1), PackPmarc(sample, Method::Pm2)};
    benchmark::RegisterBenchmark("Decode/pm1", Decode, &pmarc[0])->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Decode/pm2", Decode, &pmarc[1])->Unit(benchmark::kMillisecond);
    static Packed packed[3];
    const char *levels[] = {"5", "6", "7"};
    for (int i = 0; i < 3; ++i) {
        packed[i] = Pack(dir.Path(), levels[i]);
        benchmark::RegisterBenchmark((std::string("Decode/lh") + levels[i]).c_str(), Decode, &packed[i])
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
