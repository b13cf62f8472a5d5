#include "TypeSearch.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace folvane {
namespace {

// "Ty" hardly ever stands together outside the key, in text or in compressed streams, so the
// vector searches look for that pair and check the whole key only where it appears.
constexpr char pairFirst = 'T';
constexpr char pairSecond = 'y';
constexpr std::ptrdiff_t pairFirstOffset = 1;
constexpr std::ptrdiff_t pairSecondOffset = 2;

bool isKeyAt(const char* position)
{
    return std::memcmp(position, typeKey.data(), typeKey.size()) == 0;
}

} // namespace

const char* findTypePortable(const char* from, const char* end)
{
    if (end - from < typeKeyLength)
        return end;
    // The "y" of every key that ends by end lies in [from + 2, end - 2).
    const char* position = from + pairSecondOffset;
    const char* const limit = end - (typeKeyLength - pairSecondOffset - 1);
    while (position < limit) {
        const void* hit = std::memchr(position, pairSecond, static_cast<std::size_t>(limit - position));
        if (hit == nullptr)
            return end;
        const char* const key = static_cast<const char*>(hit) - pairSecondOffset;
        if (isKeyAt(key))
            return key;
        position = static_cast<const char*>(hit) + 1;
    }
    return end;
}

#if defined(__x86_64__)

const char* findTypeSse2(const char* from, const char* end)
{
    constexpr std::ptrdiff_t width = 16;
    const __m128i wantFirst = _mm_set1_epi8(pairFirst);
    const __m128i wantSecond = _mm_set1_epi8(pairSecond);
    const char* block = from;
    // A key starting anywhere in the block must end by end for the block to be searched here.
    while (end - block >= width + typeKeyLength - 1) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + pairFirstOffset));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + pairSecondOffset));
        const __m128i pairs = _mm_and_si128(_mm_cmpeq_epi8(first, wantFirst), _mm_cmpeq_epi8(second, wantSecond));
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(pairs)); mask != 0; mask &= mask - 1) {
            const char* const key = block + __builtin_ctz(mask);
            if (isKeyAt(key))
                return key;
        }
        block += width;
    }
    return findTypePortable(block, end);
}

namespace {

// Marks, a byte each, where "Ty" stands in the 32 bytes that would follow a key's "/".
__attribute__((target("avx2"))) __m256i pairsAt(const char* block)
{
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + pairFirstOffset));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + pairSecondOffset));
    return _mm256_and_si256(_mm256_cmpeq_epi8(first, _mm256_set1_epi8(pairFirst)),
                            _mm256_cmpeq_epi8(second, _mm256_set1_epi8(pairSecond)));
}

__attribute__((target("avx2"))) const char* keyAmongPairs(const char* block, __m256i pairs)
{
    for (auto mask = static_cast<unsigned>(_mm256_movemask_epi8(pairs)); mask != 0; mask &= mask - 1) {
        const char* const key = block + __builtin_ctz(mask);
        if (isKeyAt(key))
            return key;
    }
    return nullptr;
}

} // namespace

__attribute__((target("avx2"))) const char* findTypeAvx2(const char* from, const char* end)
{
    constexpr std::ptrdiff_t width = 32;
    const char* block = from;
    // Two vectors a round, tested together, keep the loop at memory speed.
    while (end - block >= 2 * width + typeKeyLength - 1) {
        const __m256i low = pairsAt(block);
        const __m256i high = pairsAt(block + width);
        const __m256i either = _mm256_or_si256(low, high);
        if (!_mm256_testz_si256(either, either)) {
            if (const char* key = keyAmongPairs(block, low))
                return key;
            if (const char* key = keyAmongPairs(block + width, high))
                return key;
        }
        block += 2 * width;
    }
    while (end - block >= width + typeKeyLength - 1) {
        if (const char* key = keyAmongPairs(block, pairsAt(block)))
            return key;
        block += width;
    }
    return findTypePortable(block, end);
}

#endif

TypeFinder fastestTypeFinder()
{
#if defined(__x86_64__)
    static const TypeFinder chosen = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? findTypeAvx2 : findTypeSse2;
    }();
    return chosen;
#else
    return findTypePortable;
#endif
}

std::vector<std::pair<const char*, TypeFinder>> usableTypeFinders()
{
    std::vector<std::pair<const char*, TypeFinder>> finders{{"portable", findTypePortable}};
#if defined(__x86_64__)
    finders.emplace_back("sse2", findTypeSse2);
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        finders.emplace_back("avx2", findTypeAvx2);
#endif
    return finders;
}

} // namespace folvane
