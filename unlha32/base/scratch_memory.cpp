/*
 * Pools 16-byte-aligned buffers per thread. The constructor takes the smallest spare that fits or
 * allocates a new buffer, and the destructor hands the buffer back instead of freeing it. Being
 * thread_local, the pool needs no lock and is freed when its thread ends.
 */
#include "unlha32/base/scratch_memory.h"

#include <algorithm>
#include <new>
#include <vector>

namespace unlha32 {

namespace {

constexpr std::size_t kMaxKept = 1 << 20;
constexpr std::size_t kMaxSpares = 8;

struct Spare {
    std::uint8_t *bytes;
    std::size_t capacity;
};

void Free(std::uint8_t *bytes) { ::operator delete(bytes, std::align_val_t{16}); }

// This thread's spares, freed when it ends.
struct Spares {
    std::vector<Spare> list;
    ~Spares() {
        for (const Spare &spare : list) Free(spare.bytes);
    }
};

thread_local Spares spares;

}  // namespace

ScratchBytes::ScratchBytes(std::size_t size) {
    // The smallest spare that is large enough.
    auto best = spares.list.end();
    for (auto it = spares.list.begin(); it != spares.list.end(); ++it) {
        // Strict < keeps the first of equal fits: with spares of 1000 and 100000 bytes, a 900-byte
        // request takes the 1000.
        if (it->capacity >= size && (best == spares.list.end() || it->capacity < best->capacity)) best = it;
    }
    if (best != spares.list.end()) {
        bytes_ = best->bytes;
        capacity_ = best->capacity;
        spares.list.erase(best);
        return;
    }
    // A zero size still allocates 1 byte, so capacity_ is never 0.
    capacity_ = std::max<std::size_t>(size, 1);
    bytes_ = static_cast<std::uint8_t *>(::operator new(capacity_, std::align_val_t{16}));
}

ScratchBytes::~ScratchBytes() {
    if (capacity_ > kMaxKept) {
        Free(bytes_);
        return;
    }
    try {
        spares.list.push_back({bytes_, capacity_});
    } catch (...) {
        Free(bytes_);
        return;
    }
    // Past eight spares the smallest is dropped, possibly the one just returned, so the larger
    // buffers stay for reuse.
    if (spares.list.size() > kMaxSpares) {
        const auto smallest = std::min_element(spares.list.begin(), spares.list.end(),
                                               [](const Spare &a, const Spare &b) { return a.capacity < b.capacity; });
        Free(smallest->bytes);
        spares.list.erase(smallest);
    }
}

}  // namespace unlha32
