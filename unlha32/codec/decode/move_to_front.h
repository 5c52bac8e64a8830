// PMarc's list of the 256 byte values, the most recently output first: both
// of its methods code a literal as an index into it, and every byte output
// (literal or copied) moves to its front.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace unlha32 {

class MoveToFront {
public:
    // The starting order: printable ASCII, the control codes, the half-width
    // katakana, 0x80-0x9F, then 0xE0-0xFF.
    MoveToFront() {
        std::size_t i = 0;
        for (unsigned b = 0x20; b <= 0x7F; ++b) list_[i++] = static_cast<std::uint8_t>(b);
        for (unsigned b = 0x00; b <= 0x1F; ++b) list_[i++] = static_cast<std::uint8_t>(b);
        for (unsigned b = 0xA0; b <= 0xDF; ++b) list_[i++] = static_cast<std::uint8_t>(b);
        for (unsigned b = 0x80; b <= 0x9F; ++b) list_[i++] = static_cast<std::uint8_t>(b);
        for (unsigned b = 0xE0; b <= 0xFF; ++b) list_[i++] = static_cast<std::uint8_t>(b);
    }

    // The byte at `index` (0..255), moved to the front.
    std::uint8_t Take(unsigned index) {
        const std::uint8_t b = list_[index];
        std::memmove(list_.data() + 1, list_.data(), index);
        list_[0] = b;
        return b;
    }

    // Moves `b` to the front: a copied byte.
    void Touch(std::uint8_t b) {
        if (list_[0] != b) Take(IndexOf(b));
    }

    // Moves the bytes of a copy to the front, one after the other.
    void Touch(const std::uint8_t *bytes, unsigned count) {
        for (unsigned i = 0; i < count; ++i) Touch(bytes[i]);
    }

    // Where `b` stands now: what an encoder writes for it.
    unsigned IndexOf(std::uint8_t b) const {
        return static_cast<unsigned>(static_cast<const std::uint8_t *>(std::memchr(list_.data(), b, list_.size())) -
                                     list_.data());
    }

private:
    std::array<std::uint8_t, 256> list_;
};

}  // namespace unlha32
