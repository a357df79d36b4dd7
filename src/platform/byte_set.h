// A small set of byte values looked for in a run of bytes sixteen at a time
// (with SSE2 where the processor has it): for a chunk of sixteen bytes, the
// mask of the positions that hold a member. Used where text is looked
// through for a few characters, line ends among them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvo {

template <std::size_t N>
class ByteSet {
public:
    static_assert(N > 0);
    static constexpr std::size_t Chunk = 16;

    explicit ByteSet(const std::array<char, N>& bytes) {
        for (std::size_t i = 0; i < N; ++i) {
            member_[static_cast<unsigned char>(bytes[i])] = true;
#if defined(__SSE2__)
            broadcast_[i] = _mm_set1_epi8(bytes[i]);
#endif
        }
    }

    bool contains(char c) const { return member_[static_cast<unsigned char>(c)]; }

    // Bit i is set when data[i] is a member, for i below size (at most Chunk).
    uint32_t matches(const char* data, std::size_t size) const {
#if defined(__SSE2__)
        if (size == Chunk) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            __m128i hits = _mm_cmpeq_epi8(chunk, broadcast_[0]);
            for (std::size_t i = 1; i < N; ++i) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, broadcast_[i]));
            return uint32_t(_mm_movemask_epi8(hits));
        }
#endif
        uint32_t mask = 0;
        for (std::size_t i = 0; i < size && i < Chunk; ++i)
            if (contains(data[i])) mask |= 1u << i;
        return mask;
    }

private:
    std::array<bool, 256> member_{};
#if defined(__SSE2__)
    __m128i broadcast_[N] = {};
#endif
};

}  // namespace tarvo
