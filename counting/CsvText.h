#pragma once

#include <optional>
#include <string>
#include <vector>

namespace folvane {

using CsvRow = std::vector<std::optional<std::string>>;

// The whole export: every field in double quotes (inner quotes doubled), "," between fields,
// "\r\n" after every line, the header line first.
std::string BuildCSVText(const std::vector<std::string>& headerTexts, const std::vector<CsvRow>& rows);

} // namespace folvane
