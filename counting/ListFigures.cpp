/*
 * Computes the list's page figures from page texts. parsePageText trims white space, removes one
 * sign and needs the rest to be all digits. sumPages and pageRange read an unparsable text as 0,
 * but pageRange skips empty texts.
 */
#include "ListFigures.h"

#include <algorithm>
#include <charconv>

namespace folvane {
namespace {

bool isIntegerWhiteSpace(char c)
{
    // '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isIntegerWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isIntegerWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::int64_t pagesOf(std::string_view text)
{
    return parsePageText(text).value_or(0);
}

} // namespace

std::optional<std::int64_t> parsePageText(std::string_view text)
{
    text = trimmed(text);
    bool negative = false;
    // The sign is removed here and applied at the end.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters are refused: " 12 " gives 12, but "12a" or "+ 12" gives nothing.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return negative ? -value : value;
}

std::int64_t sumPages(const std::vector<std::string>& pageTexts)
{
    std::int64_t total = 0;
    for (const std::string& text : pageTexts)
        total += pagesOf(text);
    return total;
}

std::int64_t pagesAverage(std::int64_t total, std::int64_t files)
{
    // For example, 10 pages over 3 files gives 3.
    return files > 0 ? total / files : 0;
}

std::optional<PageRange> pageRange(const std::vector<std::string>& pageTexts)
{
    std::optional<PageRange> range;
    for (const std::string& text : pageTexts) {
        // Only empty texts are skipped; a text such as "abc" still counts as 0 and can make the
        // smallest value 0.
        if (text.empty())
            continue;
        const std::int64_t pages = pagesOf(text);
        if (!range)
            range = PageRange{pages, pages};
        range->smallest = std::min(range->smallest, pages);
        range->largest = std::max(range->largest, pages);
    }
    return range;
}

} // namespace folvane
