// Working memory that a thread takes again and again: the decoders' windows,
// bit buffers and code tables, some hundred kilobytes per member. Allocated
// fresh for each of thousands of small members, that memory is handed back
// to the system and faulted in again every time; kept as this thread's
// spares, it is simply reused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace unlha32 {

// At least `size` bytes, not zeroed, 16-byte aligned; from this thread's
// spares when one is large enough, which the destructor returns it to. At
// most a few spares, of at most 1 MiB each, are kept per thread, until it ends.
class ScratchBytes {
public:
    explicit ScratchBytes(std::size_t size);
    ~ScratchBytes();
    ScratchBytes(const ScratchBytes &) = delete;
    ScratchBytes &operator=(const ScratchBytes &) = delete;

    std::uint8_t *Get() const { return bytes_; }

private:
    std::uint8_t *bytes_;
    std::size_t capacity_;
};

// The same as an array of `count` T, for plain types.
template <typename T>
class ScratchArray {
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 16);

public:
    explicit ScratchArray(std::size_t count) : bytes_(count * sizeof(T)) {}
    T *Get() const { return reinterpret_cast<T *>(bytes_.Get()); }
    T &operator[](std::size_t i) const { return Get()[i]; }

private:
    ScratchBytes bytes_;
};

}  // namespace unlha32
