/*
 * Turns a font's average letter width and line height into ratios against a 7 by 15 character,
 * then scales designed pixel values by them, rounding to whole pixels.
 */
#include "DesignScale.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <cmath>

namespace folvane {
namespace {

int scaled(int value, double ratio)
{
    return static_cast<int>(std::lround(value * ratio));
}

} // namespace

DesignScale::DesignScale(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // For example, letters that advance 416 pixels in all average 8, a ratio of 8/7, so a designed
    // width of 70 becomes 80.
    horizontal_ = metrics.horizontalAdvance(alphabet) / static_cast<double>(alphabet.size()) / 7.0;
    vertical_ = metrics.height() / 15.0;
}

int DesignScale::x(int designed) const
{
    return scaled(designed, horizontal_);
}

int DesignScale::y(int designed) const
{
    return scaled(designed, vertical_);
}

} // namespace folvane
