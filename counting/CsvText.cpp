/*
 * Builds CSV text in memory. appendLine writes one line from any sequence of fields, taking each
 * field's text through the given function, and appendField quotes that text, doubling inner
 * quotes. For example, He said "hi" becomes "He said ""hi""".
 */
#include "CsvText.h"

namespace folvane {
namespace {

void appendField(std::string& text, const std::string& field)
{
    text += '"';
    for (char c : field) {
        if (c == '"')
            text += '"';
        text += c;
    }
    text += '"';
}

template <typename Fields, typename TextOf>
void appendLine(std::string& text, const Fields& fields, TextOf textOf)
{
    bool first = true;
    for (const auto& field : fields) {
        if (!first)
            text += ',';
        appendField(text, textOf(field));
        first = false;
    }
    text += "\r\n";
}

} // namespace

std::string BuildCSVText(const std::vector<std::string>& headerTexts, const std::vector<CsvRow>& rows)
{
    static const std::string absent;
    std::string text;
    appendLine(text, headerTexts, [](const std::string& header) -> const std::string& { return header; });
    for (const CsvRow& row : rows)
        appendLine(text, row, [](const std::optional<std::string>& cell) -> const std::string& {
            // An absent cell is written as "", the same as an empty one.
            return cell ? *cell : absent;
        });
    return text;
}

} // namespace folvane
