#pragma once

#include <cstdint>

namespace folvane {

// Byte-at-a-time decoders that keep their state between blocks, so a character may run across
// any block boundary. None of them is ever flushed: a sequence still open when the file ends
// yields no character, exactly as a reader that never flushes its decoder behaves.

inline constexpr char32_t replacementCharacter = U'\uFFFD';

// UTF-8 with ill-formed bytes replaced. A byte that breaks an open sequence gives one
// replacement character for that sequence and then starts afresh, so ASCII always decodes to
// itself wherever it stands.
class Utf8Decoder {
public:
    template <typename Emit>
    void push(unsigned char byte, Emit&& emit)
    {
        if (needed_ == 0) {
            start(byte, emit);
            return;
        }
        if (byte < lower_ || byte > upper_) {
            reset();
            emit(replacementCharacter);
            start(byte, emit);
            return;
        }
        lower_ = 0x80;
        upper_ = 0xBF;
        codePoint_ = (codePoint_ << 6) | (byte & 0x3Fu);
        if (--needed_ == 0) {
            emit(static_cast<char32_t>(codePoint_));
            codePoint_ = 0;
        }
    }

    void reset()
    {
        codePoint_ = 0;
        needed_ = 0;
        lower_ = 0x80;
        upper_ = 0xBF;
    }

private:
    template <typename Emit>
    void start(unsigned char byte, Emit& emit)
    {
        if (byte < 0x80) {
            emit(static_cast<char32_t>(byte));
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            open(1, byte & 0x1Fu);
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            // E0 would otherwise allow overlong forms, ED encoded surrogates.
            if (byte == 0xE0)
                lower_ = 0xA0;
            if (byte == 0xED)
                upper_ = 0x9F;
            open(2, byte & 0x0Fu);
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            // F0 would otherwise allow overlong forms, F4 values above 10FFFF.
            if (byte == 0xF0)
                lower_ = 0x90;
            if (byte == 0xF4)
                upper_ = 0x8F;
            open(3, byte & 0x07u);
        } else {
            emit(replacementCharacter);
        }
    }

    void open(int continuationBytes, std::uint32_t leadBits)
    {
        needed_ = continuationBytes;
        codePoint_ = leadBits;
    }

    std::uint32_t codePoint_ = 0;
    int needed_ = 0;
    unsigned char lower_ = 0x80;
    unsigned char upper_ = 0xBF;
};

// UTF-16 in either byte order; unpaired surrogates become the replacement character.
class Utf16Decoder {
public:
    explicit Utf16Decoder(bool bigEndian = false) : bigEndian_(bigEndian) {}

    template <typename Emit>
    void push(unsigned char byte, Emit&& emit)
    {
        if (!haveFirstByte_) {
            firstByte_ = byte;
            haveFirstByte_ = true;
            return;
        }
        haveFirstByte_ = false;
        const std::uint32_t unit = bigEndian_ ? (std::uint32_t{firstByte_} << 8) | byte
                                              : (std::uint32_t{byte} << 8) | firstByte_;
        pushUnit(unit, emit);
    }

private:
    static bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
    static bool isLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

    template <typename Emit>
    void pushUnit(std::uint32_t unit, Emit& emit)
    {
        if (highSurrogate_ != 0) {
            const std::uint32_t high = highSurrogate_;
            highSurrogate_ = 0;
            if (isLowSurrogate(unit)) {
                emit(static_cast<char32_t>(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00)));
                return;
            }
            emit(replacementCharacter);
        }
        if (isHighSurrogate(unit))
            highSurrogate_ = unit;
        else if (isLowSurrogate(unit))
            emit(replacementCharacter);
        else
            emit(static_cast<char32_t>(unit));
    }

    bool bigEndian_;
    bool haveFirstByte_ = false;
    unsigned char firstByte_ = 0;
    std::uint32_t highSurrogate_ = 0;
};

// UTF-32 in either byte order; surrogates and values above 10FFFF become the replacement
// character.
class Utf32Decoder {
public:
    explicit Utf32Decoder(bool bigEndian = false) : bigEndian_(bigEndian) {}

    template <typename Emit>
    void push(unsigned char byte, Emit&& emit)
    {
        unit_ = bigEndian_ ? (unit_ << 8) | byte : (unit_ >> 8) | (std::uint32_t{byte} << 24);
        if (++bytesInUnit_ < 4)
            return;
        const std::uint32_t unit = unit_;
        bytesInUnit_ = 0;
        unit_ = 0;
        const bool valid = unit <= 0x10FFFF && (unit < 0xD800 || unit > 0xDFFF);
        emit(valid ? static_cast<char32_t>(unit) : replacementCharacter);
    }

private:
    bool bigEndian_;
    int bytesInUnit_ = 0;
    std::uint32_t unit_ = 0;
};

} // namespace folvane
