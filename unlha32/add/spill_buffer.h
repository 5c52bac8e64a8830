// Holds one member's compressed bytes until its header can be written: in
// memory up to a limit, past it in an unnamed temporary file, which no
// failure can leave behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "unlha32/base/byte_streams.h"
#include "unlha32/platform/unique_fd.h"

namespace unlha32 {

class SpillBuffer : public ByteSink {
public:
    // The temporary file, when needed, goes in `folder`.
    explicit SpillBuffer(std::string folder, std::size_t memoryLimit = kDefaultMemoryLimit);

    void Write(const std::uint8_t *data, std::size_t size) override;

    std::uint64_t Size() const { return size_; }

    // Writes every byte held to `out`, in order.
    void CopyTo(ByteSink &out) const;

    static constexpr std::size_t kDefaultMemoryLimit = 2u << 20;

private:
    void Spill();

    std::string folder_;
    std::size_t memoryLimit_;
    std::vector<std::uint8_t> memory_;
    UniqueFd file_;
    std::uint64_t size_ = 0;
};

}  // namespace unlha32
