// One decoder family over arbitrary compressed data. The first byte picks the
// method within the family, the next three the original size (up to 1 MiB, so
// that a run stays quick); the rest is the data. A decoder must write exactly
// that many bytes or throw CorruptArchive, with memory bounded by its window.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "unlha32/codec/decode/decoder.h"
#include "unlha32/base/error.h"

#ifndef TAVNIX_FUZZ_FAMILY
#error "TAVNIX_FUZZ_FAMILY picks the decoders under test"
#endif

namespace {

#if TAVNIX_FUZZ_FAMILY == 1
using unlha32::Method;
constexpr Method kMethods[] = {Method::Lh4, Method::Lh5, Method::Lh6, Method::Lh7, Method::Lk7};  // Lk7: LHARK's
#elif TAVNIX_FUZZ_FAMILY == 2
using unlha32::Method;
constexpr Method kMethods[] = {Method::Lh1};
#elif TAVNIX_FUZZ_FAMILY == 3
using unlha32::Method;
constexpr Method kMethods[] = {Method::Lzs, Method::Lz5};
#elif TAVNIX_FUZZ_FAMILY == 5
using unlha32::Method;
constexpr Method kMethods[] = {Method::Pm1, Method::Pm2};
#else
using unlha32::Method;
constexpr Method kMethods[] = {Method::Lh0, Method::Lz4, Method::Pm0};
#endif

// Hands the data out in uneven chunks, as a file read in pieces would.
class ChunkedSource final : public unlha32::ByteSource {
public:
    ChunkedSource(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    std::size_t Read(std::uint8_t *buffer, std::size_t max) override {
        std::size_t n = std::min({max, size_ - offset_, step_});
        step_ = step_ * 3 + 1;
        if (step_ > 70000) step_ = 1;
        std::memcpy(buffer, data_ + offset_, n);
        offset_ += n;
        return n;
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t offset_ = 0;
    std::size_t step_ = 1;
};

class CountingSink final : public unlha32::ByteSink {
public:
    explicit CountingSink(std::uint64_t limit) : limit_(limit) {}
    void Write(const std::uint8_t *data, std::size_t size) override {
        if (size > 0 && data == nullptr) std::abort();
        written_ += size;
        if (written_ > limit_) {
            std::fprintf(stderr, "decoder wrote %llu bytes, more than the %llu declared\n",
                         static_cast<unsigned long long>(written_), static_cast<unsigned long long>(limit_));
            std::abort();
        }
        // Touch the bytes so that the sanitizer sees reads of uninitialised or freed memory.
        volatile std::uint8_t sum = 0;
        for (std::size_t i = 0; i < size; i += 61) sum = sum + data[i];
        if (size > 0) sum = sum + data[size - 1];
    }
    std::uint64_t Written() const { return written_; }

private:
    std::uint64_t limit_;
    std::uint64_t written_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 4) return 0;
    const unlha32::Method method = kMethods[data[0] % std::size(kMethods)];
    std::uint64_t originalSize = data[1] | (data[2] << 8) | ((data[3] & 0x0F) << 16);
    ChunkedSource source(data + 4, size - 4);
    CountingSink sink(originalSize);
    try {
        unlha32::DecodeMember(method, source, originalSize, sink);
        if (sink.Written() != originalSize) {
            std::fprintf(stderr, "decoder returned after %llu of %llu bytes\n",
                         static_cast<unsigned long long>(sink.Written()),
                         static_cast<unsigned long long>(originalSize));
            std::abort();
        }
    } catch (const unlha32::CorruptArchive &) {
    }
    return 0;
}
