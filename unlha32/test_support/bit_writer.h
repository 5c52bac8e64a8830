// A bit stream built by hand, most significant bit first, as the decoders
// read it: for streams no encoder would write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace unlha32::test {

class BitWriter {
public:
    BitWriter &Put(std::uint32_t value, unsigned bits) {
        for (unsigned i = bits; i-- > 0;) {
            if (used_ % 8 == 0) bytes_.push_back(0);
            if (value >> i & 1) bytes_.back() |= static_cast<std::uint8_t>(0x80 >> (used_ % 8));
            ++used_;
        }
        return *this;
    }
    // Bits written so far.
    std::size_t Bits() const { return used_; }
    // Whole bytes, the last one padded with zero bits.
    std::vector<std::uint8_t> bytes() const { return bytes_; }
    std::string text() const { return {bytes_.begin(), bytes_.end()}; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t used_ = 0;
};

}  // namespace unlha32::test
