// The counter against the plain reference on many generated inputs, made of the pieces that
// decide a count: the keys, white space of every width, characters that only look like it,
// ill-formed and cut-off sequences and byte-order marks.

#include "CounterTestSupport.h"
#include "PageCounter.h"
#include "PageScanner.h"
#include "ReferencePageCount.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace folvane {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

std::string hex(std::string_view bytes)
{
    std::ostringstream out;
    for (const char byte : bytes)
        out << std::hex << std::setw(2) << std::setfill('0') << int{static_cast<unsigned char>(byte)} << ' ';
    return out.str();
}

class InputMaker {
public:
    explicit InputMaker(unsigned seed) : random_(seed) {}

    // Mostly UTF-8; now and then a byte-order mark turns the same bytes into UTF-16 or UTF-32.
    std::string rawBytes()
    {
        static const std::vector<std::string> marks = {
            ""s, ""s, ""s, ""s, ""s, "\xEF\xBB\xBF"s, "\xFE\xFF"s, "\xFF\xFE"s, "\xFF\xFE\0\0"s, "\0\0\xFE\xFF"s};
        std::string bytes = pick(marks);
        const std::size_t count = below(12);
        for (std::size_t i = 0; i < count; ++i) {
            if (below(2) == 0)
                bytes += nearMatch();
            else
                bytes += anyPiece();
        }
        return bytes;
    }

    // Text written in UTF-16 or UTF-32 with its mark, with unpaired surrogates, values above
    // 10FFFF and an incomplete unit at the end thrown in.
    std::string wideText()
    {
        static const std::vector<std::u32string> pieces = {
            U"/Type", U"/Type", U"/Page", U"/Page", U"s", U"S", U"x", U"/", U" ", U"\r\n", U"\u2028",
            U"\u00A0", U"\u3000", U"\u200B", U"\uFEFF", std::u32string(1, U'\0'), U"\U0001F600",
            std::u32string(1, char32_t{0xD800}), std::u32string(1, char32_t{0xDC00}),
            std::u32string(1, char32_t{0x110000}), std::u32string(1, char32_t{0x2F00})};
        std::u32string text;
        const std::size_t count = below(30);
        for (std::size_t i = 0; i < count; ++i)
            text += pick(pieces);
        const bool bigEndian = below(2) == 0;
        std::string bytes;
        if (below(2) == 0)
            bytes = (bigEndian ? "\xFE\xFF"s : "\xFF\xFE"s) + testsupport::utf16(text, bigEndian);
        else
            bytes = (bigEndian ? "\0\0\xFE\xFF"s : "\xFF\xFE\0\0"s) + testsupport::utf32(text, bigEndian);
        bytes += std::string(below(4), '/');
        return bytes;
    }

    // Splits the bytes at random places and counts them piece by piece.
    std::int64_t countInRandomPieces(TypeFinder finder, std::string_view bytes)
    {
        PageScanner scanner(finder);
        const std::size_t longest = 1 + below(below(2) == 0 ? 8 : 100);
        while (!bytes.empty()) {
            const std::size_t size = std::min(bytes.size(), below(longest + 1));
            scanner.feed(bytes.substr(0, size));
            bytes.remove_prefix(size);
        }
        return scanner.finish();
    }

private:
    // "/Type", white space, "/Page" and one more piece, each now and then spoilt.
    std::string nearMatch()
    {
        static const std::vector<std::string> whiteSpace = {
            " "s, "\t"s, "\r\n"s, "\f\v"s, "\xC2\xA0"s, "\xC2\x85"s, "\xE1\x9A\x80"s, "\xE2\x80\x80"s, "\xE2\x80\x8A"s,
            "\xE2\x80\xA8"s, "\xE2\x80\xA9"s, "\xE2\x80\xAF"s, "\xE2\x81\x9F"s, "\xE3\x80\x80"s};
        std::string bytes = below(8) == 0 ? anyPiece() : "/Type"s;
        for (std::size_t i = below(4); i > 0; --i)
            bytes += below(8) == 0 ? anyPiece() : pick(whiteSpace);
        bytes += below(8) == 0 ? anyPiece() : "/Page"s;
        if (below(8) != 0)
            bytes += anyPiece();
        return bytes;
    }

    std::string anyPiece()
    {
        static const std::vector<std::string> pieces = {
            "/Type"s, "/Page"s, "/Pages"s, "s"s, "S"s, "x"s, "/"s, " "s, "\t"s, "\r\n"s, "\0"s, "%"s,
            "\xC2\xA0"s, "\xE1\x9A\x80"s, "\xE2\x80\x8A"s, "\xE2\x80\xA8"s, "\xE3\x80\x80"s,
            "\xEF\xBB\xBF"s, "\xE2\x80\x8B"s, "\xC2\xAD"s, "\xF0\x9F\x98\x80"s, "\xC3\xA9"s,
            "\xC2"s, "\xE2"s, "\xE2\x80"s, "\xE3\x80"s, "\xF0\x9F"s, "\xF0\x9F\x98"s,
            "\xE0\x80"s, "\xED\xA0"s, "\xF4\x90"s, "\xC0\xA0"s, "\xE0\x80\xA0"s, "\xFF"s, "\x80"s};
        switch (below(8)) {
        case 0:
            return std::string(1, static_cast<char>(0x80 + below(0x80)));
        case 1:
            return std::string(below(70), 'x');
        default:
            return pick(pieces);
        }
    }

    std::size_t below(std::size_t bound)
    {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
    }

    template <typename Piece>
    const Piece& pick(const std::vector<Piece>& pieces)
    {
        return pieces[below(pieces.size())];
    }

    std::mt19937 random_;
};

void expectSameAsReference(InputMaker& maker, const std::string& bytes)
{
    const std::int64_t expected = reference::countPages(bytes);
    ASSERT_EQ(countPageObjects(bytes), expected) << hex(bytes);
    for (const auto& [name, finder] : usableTypeFinders())
        ASSERT_EQ(maker.countInRandomPieces(finder, bytes), expected) << name << ": " << hex(bytes);
}

TEST(PageCountDifferential, RawBytesCountAsTheReferenceDoes)
{
    InputMaker maker(20240611);
    std::int64_t matches = 0;
    for (int round = 0; round < 6000; ++round) {
        const std::string bytes = maker.rawBytes();
        expectSameAsReference(maker, bytes);
        matches += reference::countPages(bytes);
    }
    // Inputs without matches would prove little.
    EXPECT_GT(matches, 1000);
}

TEST(PageCountDifferential, WideTextCountsAsTheReferenceDoes)
{
    InputMaker maker(424242);
    std::int64_t matches = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string bytes = maker.wideText();
        expectSameAsReference(maker, bytes);
        matches += reference::countPages(bytes);
    }
    EXPECT_GT(matches, 300);
}

} // namespace
} // namespace folvane
