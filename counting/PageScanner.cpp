#include "PageScanner.h"

#include <algorithm>

namespace folvane {
namespace {

using namespace std::string_view_literals;


bool startsWith(std::string_view bytes, std::string_view mark)
{
    return bytes.substr(0, mark.size()) == mark;
}

} // namespace

void PageScanner::feed(std::string_view bytes)
{
    if (encoding_ == Encoding::Undecided) {
        collectSignature(bytes);
        if (encoding_ == Encoding::Undecided)
            return;
    }
    scan(bytes.data(), bytes.data() + bytes.size());
}

std::int64_t PageScanner::finish()
{
    if (encoding_ == Encoding::Undecided)
        decideEncoding();
    return matcher_.count();
}

void PageScanner::collectSignature(std::string_view& bytes)
{
    const std::size_t taken = std::min(bytes.size(), signatureBytes - signatureSize_);
    std::copy_n(bytes.begin(), taken, signature_.begin() + static_cast<std::ptrdiff_t>(signatureSize_));
    signatureSize_ += taken;
    bytes.remove_prefix(taken);
    if (signatureSize_ == signatureBytes)
        decideEncoding();
}

void PageScanner::decideEncoding()
{
    const std::string_view start(signature_.data(), signatureSize_);
    std::size_t markSize = 0;
    if (startsWith(start, "\xEF\xBB\xBF"sv)) {
        encoding_ = Encoding::Utf8;
        markSize = 3;
    } else if (startsWith(start, "\xFE\xFF"sv)) {
        encoding_ = Encoding::Utf16;
        utf16_ = Utf16Decoder(true);
        markSize = 2;
    } else if (startsWith(start, "\xFF\xFE\0\0"sv)) {
        // Only a file of at least four bytes can hold this mark; a shorter one is UTF-16.
        encoding_ = Encoding::Utf32;
        utf32_ = Utf32Decoder(false);
        markSize = 4;
    } else if (startsWith(start, "\xFF\xFE"sv)) {
        encoding_ = Encoding::Utf16;
        utf16_ = Utf16Decoder(false);
        markSize = 2;
    } else if (startsWith(start, "\0\0\xFE\xFF"sv)) {
        encoding_ = Encoding::Utf32;
        utf32_ = Utf32Decoder(true);
        markSize = 4;
    } else {
        encoding_ = Encoding::Utf8;
    }
    scan(start.data() + markSize, start.data() + start.size());
}

void PageScanner::scan(const char* position, const char* end)
{
    const auto toMatcher = [this](char32_t c) { matcher_.push(c); };
    switch (encoding_) {
    case Encoding::Utf8:
        scanUtf8(position, end);
        return;
    case Encoding::Utf16:
        for (; position < end; ++position)
            utf16_.push(static_cast<unsigned char>(*position), toMatcher);
        return;
    case Encoding::Utf32:
        for (; position < end; ++position)
            utf32_.push(static_cast<unsigned char>(*position), toMatcher);
        return;
    case Encoding::Undecided:
        return;
    }
}

// While no match is pending only a "/" matters, and in UTF-8 a "/" byte is always the
// character "/": the vector search may skip everything up to the next "/Type". From there the
// bytes go through the decoder and the matcher one by one until the candidate is decided,
// which also covers the multi-byte white space and the character after "/Page".
void PageScanner::scanUtf8(const char* position, const char* end)
{
    while (position < end) {
        if (matcher_.idle()) {
            const char* const key = findType_(position, end);
            // Skipped bytes leave the decoder mid-sequence at worst, which cannot hide a "/".
            utf8_.reset();
            if (key == end) {
                // A key cut by the end of this block goes on in the next one.
                if (end - position > typeKeyLength - 1)
                    position = end - (typeKeyLength - 1);
                for (; position < end; ++position)
                    pushUtf8(static_cast<unsigned char>(*position));
                return;
            }
            position = key;
        }
        do {
            pushUtf8(static_cast<unsigned char>(*position++));
        } while (position < end && !matcher_.idle());
    }
}

void PageScanner::pushUtf8(unsigned char byte)
{
    utf8_.push(byte, [this](char32_t c) { matcher_.push(c); });
}

} // namespace folvane
