#pragma once

#include "PageMatcher.h"
#include "TypeSearch.h"
#include "UnicodeDecoders.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace folvane {

// Counts the page objects of one file whose bytes arrive in blocks of any size. Blocks may cut
// a key, a white-space character or any other sequence anywhere: the count equals the count
// over the whole file decoded at once.
class PageScanner {
public:
    PageScanner() : PageScanner(fastestTypeFinder()) {}
    explicit PageScanner(TypeFinder findType) : findType_(findType) {}

    void feed(std::string_view bytes);

    // The count once the file has ended; a sequence still open at the end yields no character.
    std::int64_t finish();

private:
    enum class Encoding : unsigned char { Undecided, Utf8, Utf16, Utf32 };

    void collectSignature(std::string_view& bytes);
    void decideEncoding();
    void scan(const char* position, const char* end);
    void scanUtf8(const char* position, const char* end);
    void pushUtf8(unsigned char byte);

    // Long enough for every byte-order mark.
    static constexpr std::size_t signatureBytes = 4;

    TypeFinder findType_;
    Encoding encoding_ = Encoding::Undecided;
    std::array<char, signatureBytes> signature_{};
    std::size_t signatureSize_ = 0;
    Utf8Decoder utf8_;
    Utf16Decoder utf16_;
    Utf32Decoder utf32_;
    PageMatcher matcher_;
};

} // namespace folvane
