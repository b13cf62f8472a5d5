#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>

class QFont;

namespace folvane {

// The windows are laid out for a font whose average character is 7 x 15 pixels. With another
// font every designed location and size grows or shrinks by the ratio of the font's average
// character to that one, width and height apart, so the texts keep their room.
class DesignScale {
public:
    explicit DesignScale(const QFont& font);

    int x(int designed) const; // a horizontal position or width
    int y(int designed) const; // a vertical position or height
    QPoint point(int x, int y) const { return {this->x(x), this->y(y)}; }
    QSize size(int width, int height) const { return {x(width), y(height)}; }
    QMargins margins(int sides, int topAndBottom) const
    {
        return {x(sides), y(topAndBottom), x(sides), y(topAndBottom)};
    }

private:
    double horizontal_ = 1.0;
    double vertical_ = 1.0;
};

} // namespace folvane
