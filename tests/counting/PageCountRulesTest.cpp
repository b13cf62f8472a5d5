// The counting rules, case by case: each case is counted whole, fed in every two-piece split
// and byte by byte through every search this processor runs, and by the plain reference.

#include "CounterTestSupport.h"
#include "PageCounter.h"
#include "PageScanner.h"
#include "ReferencePageCount.h"
#include "TypeSearch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace folvane {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using testsupport::utf16;
using testsupport::utf32;
using testsupport::utf8;

// One named case. caseName turns the name into the test's suffix, so each name must be unique and
// made of letters and digits only, as gtest requires.
struct CountCase {
    const char* name;
    std::string bytes;
    std::int64_t pages;
};

// Found by argument-dependent lookup, so gtest prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const CountCase& countCase, std::ostream* out) { *out << countCase.name; }

std::string caseName(const ::testing::TestParamInfo<CountCase>& info) { return info.param.name; }

// split runs from 0 to the size, so at either end one of the two feeds is empty. The count must
// not depend on where, or whether, the bytes are cut.
std::int64_t countInPieces(TypeFinder finder, std::string_view bytes, std::size_t split)
{
    PageScanner scanner(finder);
    scanner.feed(bytes.substr(0, split));
    scanner.feed(bytes.substr(split));
    return scanner.finish();
}

// One byte per feed cuts every key and every multi-byte sequence at each of its bytes.
std::int64_t countByteByByte(TypeFinder finder, std::string_view bytes)
{
    PageScanner scanner(finder);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        scanner.feed(bytes.substr(i, 1));
    return scanner.finish();
}

class PageCountRules : public ::testing::TestWithParam<CountCase> {};

// Each case is counted whole by countPageObjects and by the reference. It is also counted through
// every finder, byte by byte and at each of the size + 1 splits.
TEST_P(PageCountRules, GivesTheSameCountHoweverTheBytesArrive)
{
    const CountCase& rule = GetParam();
    EXPECT_EQ(countPageObjects(rule.bytes), rule.pages);
    EXPECT_EQ(reference::countPages(rule.bytes), rule.pages) << "the reference disagrees";
    for (const auto& [name, finder] : usableTypeFinders()) {
        EXPECT_EQ(countByteByByte(finder, rule.bytes), rule.pages) << name << ", byte by byte";
        for (std::size_t split = 0; split <= rule.bytes.size(); ++split)
            EXPECT_EQ(countInPieces(finder, rule.bytes, split), rule.pages) << name << ", split at " << split;
    }
}

const std::string utf16Le = "\xFF\xFE"s;
const std::string utf16Be = "\xFE\xFF"s;
// utf32Le begins with the bytes of utf16Le, so which mark a file has depends on the two bytes that
// follow. Utf16TextStartingWithZeroIsRead32 relies on this.
const std::string utf32Le = "\xFF\xFE\0\0"s;
const std::string utf32Be = "\0\0\xFE\xFF"s;

// A match is /Type, any run of white space, /Page, then one more character other than a lowercase
// s. That character is taken into the match, so in MatchTakesTheNextSlash the second /Type has
// lost its slash and only one key counts. Comments and zero bytes are not white space, a failed
// match restarts at the next position, and stream contents are counted like any other bytes.
INSTANTIATE_TEST_SUITE_P(
    Ascii, PageCountRules,
    ::testing::Values(
        CountCase{"EmptyFile", ""s, 0},
        CountCase{"SlashOfParentFollows", "<</Type/Page/Parent 3 0 R>>"s, 1},
        CountCase{"SpaceAndLineEnd", "/Type /Page\n"s, 1},
        CountCase{"CarriageReturnLineFeed", "/Type\r\n/Page>>"s, 1},
        CountCase{"MixedWhiteSpace", "/Type  \t /Page>>"s, 1},
        CountCase{"PageTree", "/Type/Pages"s, 0},
        CountCase{"CapitalLAfterPage", "/Type/PageLabel"s, 1},
        CountCase{"CapitalSAfterPage", "/Type/PageS"s, 1},
        CountCase{"LowerCase", "/type/page "s, 0},
        CountCase{"UpperCase", "/TYPE/PAGE "s, 0},
        CountCase{"NothingAfterPage", "/Type/Page"s, 0},
        CountCase{"MatchTakesTheNextSlash", "/Type/Page/Type/Page x"s, 1},
        CountCase{"TwoMatches", "/Type/Page /Type/Page "s, 2},
        CountCase{"CommentIsNotWhiteSpace", "/Type%x\n/Page "s, 0},
        CountCase{"ZeroIsNotWhiteSpace", "/Type\0/Page "s, 0},
        CountCase{"ZeroAfterPage", "/Type/Page\0"s, 1},
        CountCase{"RestartAtSecondType", "/Type/Type/Page "s, 1},
        CountCase{"RestartAtSlashAfterWhiteSpace", "/Type /Type/Page "s, 1},
        CountCase{"RestartAtDoubleSlash", "/Type//Type/Page "s, 1},
        CountCase{"RestartAfterPartialPage", "/Type/Pa/Type/Page "s, 1},
        CountCase{"RestartAfterPartialType", "//Typ/Type/Page "s, 1},
        CountCase{"CountsBeyondAnyStream", "stream\n\x01\x02/Type/Page\rendstream /Type /Pages"s, 1}),
    caseName);

// A UTF-8 sequence cut by the end of the file gives no character, so a final /Page counts 0. A
// sequence broken inside the file gives one replacement character, which completes the match. The
// byte that broke it is read again, which is why BrokenSequenceKeepsTheSlash counts 2. Overlong
// forms and a mark inside the text are not white space, and only a leading mark changes the
// encoding.
INSTANTIATE_TEST_SUITE_P(
    Utf8, PageCountRules,
    ::testing::Values(
        CountCase{"NoBreakSpace", "/Type\xC2\xA0/Page "s, 1},
        CountCase{"LineSeparator", "/Type\xE2\x80\xA8/Page "s, 1},
        CountCase{"IdeographicSpaceTwice", "/Type\xE3\x80\x80\xE3\x80\x80/Page "s, 1},
        CountCase{"InvalidByteAfterPage", "/Type/Page\xFF"s, 1},
        CountCase{"CutOffAfterPage", "/Type/Page\xC3"s, 0},
        CountCase{"CutOffThreeOfFour", "/Type/Page\xF0\x9F\x98"s, 0},
        CountCase{"CutOffTwoOfThree", "/Type/Page\xE2\x82"s, 0},
        CountCase{"CharacterAboveFFFF", "/Type/Page\xF0\x9F\x98\x80"s, 1},
        CountCase{"EuroSign", "/Type/Page\xE2\x82\xAC"s, 1},
        CountCase{"OverlongPrefixIsNotCutOff", "/Type/Page\xE0\x80"s, 1},
        CountCase{"SurrogatePrefixIsNotCutOff", "/Type/Page\xED\xA0"s, 1},
        CountCase{"TooLargePrefixIsNotCutOff", "/Type/Page\xF4\x90"s, 1},
        CountCase{"StrayContinuation", "/Type/Page\x80"s, 1},
        CountCase{"NeverValidLead", "/Type/Page\xC0"s, 1},
        CountCase{"BrokenSequenceKeepsTheSlash", "/Type/Page\xE2/Type/Page "s, 2},
        CountCase{"ReplacementIsTheNextCharacter", "/Type/Page\xE2s"s, 1},
        CountCase{"BrokenWhiteSpace", "/Type\xE2\x80/Page "s, 0},
        CountCase{"OverlongSpace", "/Type\xC0\xA0/Page "s, 0},
        CountCase{"OverlongSpaceThreeBytes", "/Type\xE0\x80\xA0/Page "s, 0},
        CountCase{"ByteOrderMarkInsideIsNotWhiteSpace", "/Type\xEF\xBB\xBF/Page "s, 0},
        CountCase{"Utf8Signature", "\xEF\xBB\xBF/Type/Page "s, 1},
        CountCase{"SignatureOnlyAtTheStart", "x\xFF\xFE/Type/Page "s, 1},
        CountCase{"AsciiAfterUtf16Signature", "\xFF\xFE/Type/Page "s, 0},
        CountCase{"AsciiAfterUtf16BigEndianSignature", "\xFE\xFF/Type/Page "s, 0}),
    caseName);

// An unpaired surrogate, and in UTF-32 a surrogate or a value above 0x10FFFF, acts like a broken
// sequence: a replacement inside the file, nothing at its end. For example, "\0\0\x11\0" read
// little-endian is 0x110000, so it becomes the character after /Page and the case counts 1. A
// trailing odd byte, or fewer than four bytes of a UTF-32 unit, is dropped.
INSTANTIATE_TEST_SUITE_P(
    Utf16And32, PageCountRules,
    ::testing::Values(
        CountCase{"Utf16LittleEndian", utf16Le + utf16(U"/Type\u2028/Page ", false), 1},
        CountCase{"Utf16BigEndian", utf16Be + utf16(U"/Type \u3000/Page>", true), 1},
        CountCase{"Utf32LittleEndian", utf32Le + utf32(U"/Type\u00A0/Page ", false), 1},
        CountCase{"Utf32BigEndian", utf32Be + utf32(U"/Type/Page/Type/Page ", true), 1},
        CountCase{"Utf16TextStartingWithZeroIsRead32", utf16Le + utf16(U"\0/Type/Page "sv, false), 0},
        CountCase{"Utf16TextStartingWithSpace", utf16Le + utf16(U" /Type/Page ", false), 1},
        CountCase{"Utf16PageTree", utf16Le + utf16(U"/Type/Pages", false), 0},
        CountCase{"Utf16PairAfterPage", utf16Le + utf16(U"/Type/Page\U0001F600", false), 1},
        CountCase{"Utf16LoneLowSurrogate", utf16Le + utf16(U"/Type/Page", false) + "\x00\xDC"s, 1},
        CountCase{"Utf16HighSurrogateThenLetter", utf16Le + utf16(U"/Type/Page", false) + "\x00\xD8" "A\0"s, 1},
        CountCase{"Utf16HighSurrogateAtTheEnd", utf16Le + utf16(U"/Type/Page", false) + "\x00\xD8"s, 0},
        CountCase{"Utf16OddByteAtTheEnd", utf16Le + utf16(U"/Type/Page", false) + "x"s, 0},
        CountCase{"Utf32TooLargeAfterPage", utf32Le + utf32(U"/Type/Page", false) + "\0\0\x11\0"s, 1},
        CountCase{"Utf32SurrogateAfterPage", utf32Be + utf32(U"/Type/Page", true) + "\0\0\xD8\0"s, 1},
        CountCase{"Utf32IncompleteUnitAtTheEnd", utf32Le + utf32(U"/Type/Page", false) + "x\0\0"s, 0}),
    caseName);

// Each of the 25 code points is placed between /Type and /Page, both in UTF-8 and in big-endian
// UTF-16, and must join them. The characters in `others`, including zero and a letter, must not.
TEST(PageCountWhiteSpace, EachOfTheTwentyFiveCharactersAndNoOther)
{
    const std::u32string whiteSpace = U"\t\n\v\f\r \u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005"
                                      U"\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000";
    for (const char32_t c : whiteSpace) {
        const std::u32string text = U"/Type" + std::u32string(1, c) + U"/Page ";
        EXPECT_EQ(countPageObjects(utf8(text)), 1) << "U+" << std::hex << static_cast<std::uint32_t>(c);
        EXPECT_EQ(countPageObjects(utf16Be + utf16(text, true)), 1) << "U+" << std::hex << static_cast<std::uint32_t>(c);
    }
    // The sv suffix keeps the embedded zero and the letter after it in the view; a plain literal
    // would end at the zero.
    const std::u32string_view others = U"\u001C\u001F\u00AD\u180E\u200B\u2060\u3001\uFEFF\u0000x"sv;
    for (const char32_t c : others) {
        const std::u32string text = U"/Type" + std::u32string(1, c) + U"/Page ";
        EXPECT_EQ(countPageObjects(utf8(text)), 0) << "U+" << std::hex << static_cast<std::uint32_t>(c);
    }
}

// The vector searches read whole vectors, so their edges are where they go wrong: every length,
// every start and every place of the key, in a buffer of exactly that size among decoys.
TEST(TypeSearch, FindsTheFirstKeyAtEveryPlaceAndNeverBeyondTheEnd)
{
    // Near misses of the key, differing in case or cut short. They are repeated and cut to each
    // length, so every length leaves different near misses at the buffer's end.
    const std::string decoys = "xTyp/Typ Type/TYpe/ty";
    for (const auto& [name, finder] : usableTypeFinders()) {
        for (std::size_t length = 0; length <= 140; ++length) {
            std::string text;
            while (text.size() < length)
                text += decoys;
            text.resize(length);
            // key == length is a key that cannot fit at all. A key starting closer to the end than
            // its own size is written only as far as it fits.
            for (std::size_t key = 0; key <= length; ++key) {
                std::string withKey = text;
                if (key + typeKey.size() <= length)
                    withKey.replace(key, typeKey.size(), typeKey);
                // Past the end lies the "e" that a search reading too far would take for the
                // last letter of a "/Typ" cut by the end.
                if (key + typeKey.size() > length)
                    withKey.replace(key, length - key, typeKey.substr(0, length - key));
                // Exactly length + 1 bytes, the last being the decoy 'e' just past `end`.
                const auto buffer = std::make_unique<char[]>(length + 1);
                std::copy(withKey.begin(), withKey.end(), buffer.get());
                buffer[length] = 'e';
                const char* const end = buffer.get() + length;
                // Where the finder must stop: at the key when it fits whole, otherwise at `end`,
                // since a key cut by the end does not match.
                const std::size_t found = key + typeKey.size() <= length ? key : length;
                // The search starts at 0, partway to the key, and on the key itself; all three
                // must stop at the same place.
                for (std::size_t from : {std::size_t{0}, key / 2, key}) {
                    ASSERT_EQ(finder(buffer.get() + from, end) - buffer.get(), static_cast<std::ptrdiff_t>(found))
                        << name << ", length " << length << ", key at " << key << ", from " << from;
                }
                // The key at `key` is the only full one, so a search from the next byte must reach
                // `end`.
                if (found < length) {
                    ASSERT_EQ(finder(buffer.get() + key + 1, end), end) << name << ", past the only key";
                }
            }
        }
    }
}

} // namespace
} // namespace folvane
