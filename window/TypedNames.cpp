#include "TypedNames.h"

#include <optional>

namespace folvane {
namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kSpace = u' ';

qsizetype pastSpaces(const QString& text, qsizetype at)
{
    while (at < text.size() && text[at] == kSpace)
        ++at;
    return at;
}

QString withoutTrailingSpaces(QString name)
{
    while (name.endsWith(kSpace))
        name.chop(1);
    return name;
}

// The text from `at` on begins as a list does: with nothing, with a quote, or with text outside
// quotes that reaches the end or the spaces before a quote.
bool listGoesOnAt(const QString& text, qsizetype at)
{
    at = pastSpaces(text, at);
    if (at == text.size() || text[at] == kQuote)
        return true;
    const qsizetype quote = text.indexOf(kQuote, at);
    return quote < 0 || text[quote - 1] == kSpace;
}

// The quote that closes the name opened at `open`, or -1 when none does.
qsizetype closingQuote(const QString& text, qsizetype open)
{
    for (qsizetype close = text.indexOf(kQuote, open + 1); close >= 0; close = text.indexOf(kQuote, close + 1)) {
        const bool endsName = close + 1 == text.size() || text[close + 1] == kSpace;
        if (endsName && listGoesOnAt(text, close + 1))
            return close;
    }
    return -1;
}

// The names of the list, or nothing when text outside quotes runs into a quote.
std::optional<QStringList> listedNames(const QString& text)
{
    QStringList names;
    for (qsizetype at = pastSpaces(text, 0); at < text.size(); at = pastSpaces(text, at)) {
        if (text[at] == kQuote) {
            const qsizetype close = closingQuote(text, at);
            if (close < 0) {
                const QString unclosed = withoutTrailingSpaces(text.mid(at));
                if (unclosed.size() > 1)
                    names << unclosed;
                break;
            }
            names << text.mid(at + 1, close - at - 1);
            at = close + 1;
        } else {
            const qsizetype quote = text.indexOf(kQuote, at);
            if (quote < 0) {
                names << withoutTrailingSpaces(text.mid(at));
                break;
            }
            if (text[quote - 1] != kSpace)
                return std::nullopt;
            names << withoutTrailingSpaces(text.mid(at, quote - at));
            at = quote;
        }
    }
    names.removeAll(QString());
    return names;
}

} // namespace

QStringList typedNames(const QString& typed, const std::function<bool(const QString&)>& exists)
{
    if (typed.isEmpty())
        return {};
    if (!typed.contains(kQuote) || exists(typed))
        return {typed};
    return listedNames(typed).value_or(QStringList{typed});
}

} // namespace folvane
