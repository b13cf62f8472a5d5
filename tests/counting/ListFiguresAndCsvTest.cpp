/*
 * Checks the figures drawn from a list of page-count texts, which are the total, the truncated
 * average and the smallest and largest count. It also checks how one page text is read and how
 * rows are written as CSV text. The figures run as one parameterized test over named cases.
 */
#include "CsvText.h"
#include "ListFigures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folvane {
namespace {

struct FiguresCase {
    const char* name;
    std::vector<std::string> pages;
    std::int64_t total;
    std::int64_t average;
    std::optional<PageRange> range;
};

class ListFiguresTest : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(ListFiguresTest, ComputesEveryFigure)
{
    const FiguresCase& c = GetParam();
    const std::int64_t total = sumPages(c.pages);
    EXPECT_EQ(total, c.total);
    // The average is the total divided by the number of files, truncated: 55/3 gives 18,
    // 4294967298/3 gives 1431655766, and an empty list gives 0.
    EXPECT_EQ(pagesAverage(total, static_cast<std::int64_t>(c.pages.size())), c.average);
    const std::optional<PageRange> range = pageRange(c.pages);
    // ASSERT stops the test on a mismatch, so c.range is dereferenced below only when both sides
    // hold a range.
    ASSERT_EQ(range.has_value(), c.range.has_value());
    if (range) {
        EXPECT_EQ(range->smallest, c.range->smallest);
        EXPECT_EQ(range->largest, c.range->largest);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListFiguresTest,
    ::testing::Values(
        FiguresCase{"EmptyList", {}, 0, 0, std::nullopt},
        FiguresCase{"WorkedExample", {"12", "3", "40"}, 55, 18, PageRange{3, 40}},
        FiguresCase{"OneEmptyFile", {"0"}, 0, 0, PageRange{0, 0}},
        FiguresCase{"AverageTruncates", {"3", "4"}, 7, 3, PageRange{3, 4}},
        FiguresCase{"AverageOfOneAndTwo", {"1", "2"}, 3, 1, PageRange{1, 2}},
        // Past the 32-bit range the total keeps counting instead of wrapping negative.
        FiguresCase{"LargeTotalsDoNotWrap", {"2147483647", "2147483647", "4"}, 4294967298, 1431655766,
                    PageRange{4, 2147483647}},
        FiguresCase{"EmptyTextsAreLeftOutOfMinAndMax", {"7", "", "9"}, 16, 5, PageRange{7, 9}},
        FiguresCase{"OnlyEmptyTexts", {""}, 0, 0, std::nullopt}),
    [](const ::testing::TestParamInfo<FiguresCase>& param) { return std::string(param.param.name); });

TEST(PageTextTest, ReadsTheIntegerStyle)
{
    // Surrounding white space and one sign are accepted; separators, decimals, an empty text and a
    // lone sign are not numbers.
    EXPECT_EQ(parsePageText(" 42\t"), 42);
    EXPECT_EQ(parsePageText("+7"), 7);
    EXPECT_EQ(parsePageText("-3"), -3);
    EXPECT_EQ(parsePageText("1,000"), std::nullopt);
    EXPECT_EQ(parsePageText("1.5"), std::nullopt);
    EXPECT_EQ(parsePageText(""), std::nullopt);
    EXPECT_EQ(parsePageText("-"), std::nullopt);
}

TEST(CsvTextTest, WritesHeaderAndRowsQuotedWithCrLf)
{
    const std::string text = BuildCSVText({"FileName", "Pages", "Path"},
                                          {{"a.pdf", "3", "/d/a.pdf"}, {"b, c.pdf", "10", "/d/b, c.pdf"}});
    // Every cell, the header included, is quoted, each row ends in CRLF, and a comma inside a cell
    // stays as it is.
    EXPECT_EQ(text, "\"FileName\",\"Pages\",\"Path\"\r\n"
                    "\"a.pdf\",\"3\",\"/d/a.pdf\"\r\n"
                    "\"b, c.pdf\",\"10\",\"/d/b, c.pdf\"\r\n");
}

TEST(CsvTextTest, DoublesQuotesKeepsLineBreaksAndWritesAbsentCellsEmpty)
{
    const std::string text = BuildCSVText({"H"}, {{std::string("say \"hi\"\nthere")}, {std::nullopt}});
    // An embedded quote is doubled, a line break stays inside its quotes, and an absent cell
    // becomes an empty quoted cell.
    EXPECT_EQ(text, "\"H\"\r\n\"say \"\"hi\"\"\nthere\"\r\n\"\"\r\n");
}

TEST(CsvTextTest, KeepsUtf8BytesAsTheyAre)
{
    const std::string text = BuildCSVText({"FileName"}, {{std::string("\xC3\xA9t\xC3\xA9.pdf")}});
    // UTF-8 bytes pass through untouched, and nothing is written before the header.
    EXPECT_EQ(text, "\"FileName\"\r\n\"\xC3\xA9t\xC3\xA9.pdf\"\r\n");
}

} // namespace
} // namespace folvane
