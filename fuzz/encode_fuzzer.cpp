// The encoders over arbitrary input: whatever "A" packs, by either parse,
// the decoder gives back byte for byte. The first byte picks the method and
// the parse, the second how many times the rest is repeated (up to 256 KiB
// in all), so that repeats far and near, long matches and several stretches
// and blocks all come up.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "unlha32/codec/decode/decoder.h"
#include "unlha32/codec/encode/encoder.h"

namespace {

using unlha32::Method;
constexpr Method kMethods[] = {Method::Lh5, Method::Lh6, Method::Lh7};
constexpr std::size_t kMaxInput = 256 * 1024;

class VectorSource final : public unlha32::ByteSource {
public:
    explicit VectorSource(const std::vector<std::uint8_t> &bytes) : bytes_(bytes) {}
    std::size_t Read(std::uint8_t *buffer, std::size_t max) override {
        // Uneven pieces, as a file read in pieces gives them.
        const std::size_t n = std::min({max, bytes_.size() - at_, std::size_t{1} + at_ % 70001});
        std::memcpy(buffer, bytes_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    const std::vector<std::uint8_t> &bytes_;
    std::size_t at_ = 0;
};

class VectorSink final : public unlha32::ByteSink {
public:
    void Write(const std::uint8_t *data, std::size_t size) override { bytes.insert(bytes.end(), data, data + size); }
    std::vector<std::uint8_t> bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2) return 0;
    const Method method = kMethods[data[0] % std::size(kMethods)];
    const auto compression = (data[0] / 3) % 2 == 0 ? unlha32::Compression::Default : unlha32::Compression::Best;
    const std::size_t piece = size - 2;
    std::size_t repeats = 1 + data[1] % 32;
    if (piece > 0 && piece * repeats > kMaxInput) repeats = std::max<std::size_t>(1, kMaxInput / piece);
    std::vector<std::uint8_t> input;
    for (std::size_t i = 0; i < repeats; ++i) input.insert(input.end(), data + 2, data + size);

    VectorSource source(input);
    VectorSink packed;
    unlha32::EncodeMember(method, source, packed, compression);
    VectorSource again(packed.bytes);
    VectorSink unpacked;
    unlha32::DecodeMember(method, again, input.size(), unpacked);
    if (unpacked.bytes != input) {
        const std::string_view id = unlha32::InfoOf(method).id;
        std::fprintf(stderr, "%.*s %s: %zu bytes came back different\n", static_cast<int>(id.size()), id.data(),
                     compression == unlha32::Compression::Best ? "best" : "default", input.size());
        std::abort();
    }
    return 0;
}
