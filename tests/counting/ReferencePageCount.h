#pragma once

// The page count done the slow, plain way, to check the streaming counter against: decode the
// whole file into code points, then try the pattern at every position. Written apart from the
// counter on purpose (a look-ahead decoder, a list of white space), so one cannot copy a
// mistake of the other.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace folvane::reference {

// The Unicode replacement character U+FFFD. It is neither white space nor 's', so after /Page it
// completes a match.
inline constexpr char32_t replacement = 0xFFFD;

inline std::u32string decodeUtf8(std::string_view bytes)
{
    std::u32string text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            text += lead;
            ++i;
            continue;
        }
        // Well-formed sequences: length and the range allowed for the second byte.
        std::size_t length = 0;
        unsigned char secondLow = 0x80;
        unsigned char secondHigh = 0xBF;
        // Lead bytes C0, C1 and F5 to FF, and stray continuation bytes 80 to BF, fall through to
        // the last branch and give one replacement each.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead == 0xE0) {
            length = 3;
            secondLow = 0xA0;
        } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
            length = 3;
        } else if (lead == 0xED) {
            length = 3;
            secondHigh = 0x9F;
        } else if (lead == 0xF0) {
            length = 4;
            secondLow = 0x90;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            length = 4;
        } else if (lead == 0xF4) {
            length = 4;
            secondHigh = 0x8F;
        } else {
            text += replacement;
            ++i;
            continue;
        }
        // 0x7F >> length keeps the lead's payload bits: 5 for length 2, 4 for 3 and 3 for 4. For
        // example, lead 0xC5 followed by 0x81 gives (0x05 << 6) | 0x01 = 0x141.
        std::uint32_t codePoint = lead & (0x7Fu >> length);
        std::size_t taken = 1;
        for (; taken < length; ++taken) {
            // Returning here drops only the partial sequence, since nothing follows it.
            if (i + taken == bytes.size())
                return text; // cut off by the end of the file: no character
            const auto byte = static_cast<unsigned char>(bytes[i + taken]);
            const unsigned char low = taken == 1 ? secondLow : 0x80;
            const unsigned char high = taken == 1 ? secondHigh : 0xBF;
            // A byte out of range ends the sequence without being taken, so the next pass decodes
            // it afresh. For example, a broken 0xE2 followed by '/' gives one replacement and then
            // the slash.
            if (byte < low || byte > high)
                break;
            codePoint = (codePoint << 6) | (byte & 0x3Fu);
        }
        // The whole prefix taken, whatever its length, gives a single replacement.
        text += taken == length ? static_cast<char32_t>(codePoint) : replacement;
        i += taken;
    }
    return text;
}

// Builds the value most significant byte first; for little-endian it walks from the unit's last
// byte back. For example, bytes 78 00 read little-endian with size 2 give 0x0078.
inline std::uint32_t unitAt(std::string_view bytes, std::size_t at, std::size_t size, bool bigEndian)
{
    std::uint32_t unit = 0;
    for (std::size_t k = 0; k < size; ++k) {
        const std::size_t index = bigEndian ? at + k : at + size - 1 - k;
        unit = (unit << 8) | static_cast<unsigned char>(bytes[index]);
    }
    return unit;
}

inline std::u32string decodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u32string text;
    // An odd trailing byte is not a whole unit and is ignored.
    const std::size_t units = bytes.size() / 2;
    for (std::size_t u = 0; u < units; ++u) {
        const std::uint32_t unit = unitAt(bytes, 2 * u, 2, bigEndian);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (u + 1 == units)
                return text; // waits for a partner that never comes
            const std::uint32_t next = unitAt(bytes, 2 * (u + 1), 2, bigEndian);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                text += static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++u;
            } else {
                // The unit after the high surrogate is not consumed, so it is decoded on its own
                // next.
                text += replacement;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            text += replacement;
        } else {
            text += static_cast<char32_t>(unit);
        }
    }
    return text;
}

inline std::u32string decodeUtf32(std::string_view bytes, bool bigEndian)
{
    std::u32string text;
    // Only whole four-byte units are read; one to three trailing bytes are dropped.
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        const std::uint32_t unit = unitAt(bytes, at, 4, bigEndian);
        const bool valid = unit <= 0x10FFFF && !(unit >= 0xD800 && unit <= 0xDFFF);
        text += valid ? static_cast<char32_t>(unit) : replacement;
    }
    return text;
}

inline std::u32string decodeFile(std::string_view bytes)
{
    using namespace std::string_view_literals;
    const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (starts("\xEF\xBB\xBF"sv))
        return decodeUtf8(bytes.substr(3));
    if (starts("\xFE\xFF"sv))
        return decodeUtf16(bytes.substr(2), true);
    // The four-byte little-endian mark is tested before FF FE, which is its prefix; otherwise
    // UTF-32 little-endian files would be read as UTF-16.
    if (starts("\xFF\xFE\0\0"sv))
        return decodeUtf32(bytes.substr(4), false);
    if (starts("\xFF\xFE"sv))
        return decodeUtf16(bytes.substr(2), false);
    if (starts("\0\0\xFE\xFF"sv))
        return decodeUtf32(bytes.substr(4), true);
    return decodeUtf8(bytes);
}

inline bool isWhiteSpace(char32_t c)
{
    static constexpr std::u32string_view all =
        U"\u0009\u000A\u000B\u000C\u000D\u0020\u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004"
        U"\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000";
    static_assert(all.size() == 25);
    return all.find(c) != std::u32string_view::npos;
}

// The end of the match that begins at start, or 0 when none does.
inline std::size_t matchEnd(std::u32string_view text, std::size_t start)
{
    if (text.substr(start, 5) != U"/Type")
        return 0;
    std::size_t at = start + 5;
    while (at < text.size() && isWhiteSpace(text[at]))
        ++at;
    if (text.substr(at, 5) != U"/Page")
        return 0;
    at += 5;
    if (at >= text.size() || text[at] == U's')
        return 0;
    return at + 1;
}

inline std::int64_t countPages(std::string_view fileBytes)
{
    const std::u32string text = decodeFile(fileBytes);
    std::int64_t count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // After a match, counting resumes at its end, so matches never overlap and the character
        // taken after /Page cannot start another key.
        if (const std::size_t end = matchEnd(text, at)) {
            ++count;
            at = end;
        } else {
            ++at;
        }
    }
    return count;
}

} // namespace folvane::reference
