// Packs the files named on the command line with each method and prints the
// compressed size and speed, for comparison with other packers on the same
// files. Reads the files through the page cache, as a packer would:
//   unlha32_encode_bench [-v] FILE...
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "unlha32/codec/encode/encoder.h"
#include "unlha32/error.h"

namespace {

class FileSource : public unlha32::ByteSource {
public:
    explicit FileSource(std::FILE *f) : f_(f) {}
    std::size_t Read(std::uint8_t *buffer, std::size_t max) override {
        const std::size_t got = std::fread(buffer, 1, max, f_);
        total_ += got;
        return got;
    }
    std::uint64_t total() const { return total_; }

private:
    std::FILE *f_;
    std::uint64_t total_ = 0;
};

class CountingSink : public unlha32::ByteSink {
public:
    void Write(const std::uint8_t *, std::size_t size) override { total_ += size; }
    std::uint64_t total() const { return total_; }

private:
    std::uint64_t total_ = 0;
};

}  // namespace

int main(int argc, char **argv) {
    bool verbose = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-v") == 0) {
            verbose = true;
        } else {
            files.emplace_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s [-v] FILE...\n", argv[0]);
        return 2;
    }
    std::printf("%-6s %14s %14s %7s %9s %8s\n", "method", "original", "packed", "ratio", "seconds",
                "MB/s");
    for (const char *method : {"-lh5-", "-lh6-", "-lh7-"}) {
        std::uint64_t original = 0, packed = 0;
        double seconds = 0;
        for (const std::string &name : files) {
            std::FILE *f = std::fopen(name.c_str(), "rb");
            if (!f) {
                std::fprintf(stderr, "%s: cannot open\n", name.c_str());
                continue;
            }
            FileSource source(f);
            CountingSink sink;
            const auto start = std::chrono::steady_clock::now();
            try {
                unlha32::EncodeMember(method, source, sink);
            } catch (const unlha32::Error &e) {
                std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            std::fclose(f);
            original += source.total();
            packed += sink.total();
            seconds += took.count();
            if (verbose) {
                std::printf("  %s %s %llu -> %llu\n", method, name.c_str(),
                            static_cast<unsigned long long>(source.total()),
                            static_cast<unsigned long long>(sink.total()));
            }
        }
        std::printf("%-6s %14llu %14llu %6.2f%% %9.3f %8.1f\n", method,
                    static_cast<unsigned long long>(original), static_cast<unsigned long long>(packed),
                    original ? 100.0 * static_cast<double>(packed) / static_cast<double>(original) : 0.0,
                    seconds, seconds > 0 ? static_cast<double>(original) / 1e6 / seconds : 0.0);
    }
    return 0;
}
