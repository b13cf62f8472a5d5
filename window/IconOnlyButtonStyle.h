#pragma once

#include <QProxyStyle>

namespace folvane {

// Qt sizes and draws an icon-only tool button that has no icon as a text button. With this style
// such a button stays what it is: a blank button of its usual size (its tool tip and command stay).
class IconOnlyButtonStyle : public QProxyStyle {
public:
    explicit IconOnlyButtonStyle(QObject* owner);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget) const override;
};

} // namespace folvane
