#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folvane {

// A page text read as an integer: white space around it and one leading sign allowed.
std::optional<std::int64_t> parsePageText(std::string_view text);

// 64-bit throughout, so a long list of large files never wraps to a negative total.
std::int64_t sumPages(const std::vector<std::string>& pageTexts);

// Truncated toward zero; 0 for an empty list.
std::int64_t pagesAverage(std::int64_t total, std::int64_t files);

struct PageRange {
    std::int64_t smallest = 0;
    std::int64_t largest = 0;
};

// Over the rows whose page text is not empty; nothing when there is no such row.
std::optional<PageRange> pageRange(const std::vector<std::string>& pageTexts);

} // namespace folvane
