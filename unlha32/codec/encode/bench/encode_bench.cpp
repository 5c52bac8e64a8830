// Packs the files named on the command line with each method and prints the
// compressed size and speed, for comparison with other packers on the same
// files. Reads the files through the page cache, as a packer would:
//   unlha32_encode_bench [-v] [-m METHOD] [--chain N] [--lazy N] [--good N]
//                        [--nice N] [--far N] [--block N]
//                        [--segment N] FILE...
// The options override the encoder's default tuning, for experiments.
// Speed is given per CPU second of this process, which a busy machine
// disturbs less than the wall clock; both times are printed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "unlha32/codec/encode/encode_stream.h"
#include "unlha32/base/error.h"

namespace {

// Process CPU time in seconds, from the POSIX per-process clock. Its difference across one encode
// is what the MB/s column divides by.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Feeds an open file to the encoder and counts the bytes it actually delivers, which become the
// original size in the report. It neither opens nor closes the file.
class FileSource : public unlha32::ByteSource {
public:
    explicit FileSource(std::FILE *f) : f_(f) {}
    // A short count, including zero at end of file or on a read error, is passed on unchanged.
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

// Discards the packed bytes and keeps only their count, so the packed size needs no output file.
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
    std::vector<std::string> methods;
    // Each tuning flag names a ParseTuning member through a pointer to member. The value stays -1
    // until the flag is seen, so only the flags given replace the defaults.
    struct Override {
        const char *flag;
        unsigned unlha32::encode::ParseTuning::*field;
        long value = -1;
    } overrides[] = {
        {"--chain", &unlha32::encode::ParseTuning::maxChain},
        {"--lazy", &unlha32::encode::ParseTuning::lazyLength},
        {"--good", &unlha32::encode::ParseTuning::goodLength},
        {"--nice", &unlha32::encode::ParseTuning::niceLength},
        {"--far", &unlha32::encode::ParseTuning::tooFar},
        {"--block", &unlha32::encode::ParseTuning::blockCodes},
        {"--segment", &unlha32::encode::ParseTuning::segment},
    };
    for (int i = 1; i < argc; ++i) {
        bool taken = false;
        for (Override &o : overrides) {
            // A flag given as the last argument, with no value after it, is not taken and falls
            // through to be treated as a file name. A repeated flag keeps its last value.
            if (std::strcmp(argv[i], o.flag) == 0 && i + 1 < argc) {
                // A value that does not parse becomes 0. A negative one leaves the default in
                // place, since only values >= 0 are applied.
                o.value = std::strtol(argv[++i], nullptr, 10);
                taken = true;
            }
        }
        if (taken) continue;
        if (std::strcmp(argv[i], "-v") == 0) {
            verbose = true;
        } else if (std::strcmp(argv[i], "-m") == 0 && i + 1 < argc) {
            methods.emplace_back(argv[++i]);
        } else {
            files.emplace_back(argv[i]);
        }
    }
    // Without -m, the methods -lh5-, -lh6- and -lh7- are measured in that order. Each -m adds one
    // method, in command-line order.
    if (methods.empty()) methods = {"-lh5-", "-lh6-", "-lh7-"};
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s [-v] FILE...\n", argv[0]);
        return 2;
    }
    std::printf("%-6s %14s %14s %7s %8s %8s %8s\n", "method", "original", "packed", "ratio", "wall s",
                "cpu s", "MB/s");
    for (const std::string &method : methods) {
        const unlha32::MethodInfo *named = unlha32::FindMethod(method);
        // A name must be in the method table and also be one the encoder writes. Otherwise the run
        // stops with status 2.
        const auto *params = named != nullptr ? unlha32::encode::FindEncodable(named->method) : nullptr;
        if (!params) {
            std::fprintf(stderr, "%s: not a method the encoder writes\n", method.c_str());
            return 2;
        }
        // The tuning is rebuilt for each method, because its defaults depend on the method's
        // window bits. The overrides are then applied on top.
        unlha32::encode::ParseTuning tuning = unlha32::encode::DefaultTuning(params->windowBits);
        for (const Override &o : overrides) {
            if (o.value >= 0) tuning.*o.field = static_cast<unsigned>(o.value);
        }
        std::uint64_t original = 0, packed = 0;
        double seconds = 0, cpu = 0;
        for (const std::string &name : files) {
            std::FILE *f = std::fopen(name.c_str(), "rb");
            if (!f) {
                std::fprintf(stderr, "%s: cannot open\n", name.c_str());
                // A file that cannot be opened is skipped and adds nothing to the totals.
                continue;
            }
            FileSource source(f);
            CountingSink sink;
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = CpuSeconds();
            // After an encoding error is reported, the file still counts toward the totals, with
            // the bytes read and written up to the failure.
            try {
                unlha32::encode::EncodeStream(*params, tuning, source, sink);
            } catch (const unlha32::Error &e) {
                std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
            }
            // Both times cover only the encode, not opening or closing the file.
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            cpu += CpuSeconds() - cpuStart;
            std::fclose(f);
            original += source.total();
            packed += sink.total();
            seconds += took.count();
            if (verbose) {
                std::printf("  %s %s %llu -> %llu\n", method.c_str(), name.c_str(),
                            static_cast<unsigned long long>(source.total()),
                            static_cast<unsigned long long>(sink.total()));
            }
        }
        // The ratio is packed over original as a percentage, and MB/s is millions of original
        // bytes per CPU second. Each falls back to 0 when its divisor is zero.
        std::printf("%-6s %14llu %14llu %6.2f%% %8.3f %8.3f %8.1f\n", method.c_str(),
                    static_cast<unsigned long long>(original), static_cast<unsigned long long>(packed),
                    original ? 100.0 * static_cast<double>(packed) / static_cast<double>(original) : 0.0,
                    seconds, cpu, cpu > 0 ? static_cast<double>(original) / 1e6 / cpu : 0.0);
    }
    // Returns 0 even when files were skipped or failed to encode.
    return 0;
}
