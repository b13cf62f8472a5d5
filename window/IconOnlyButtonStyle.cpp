#include "IconOnlyButtonStyle.h"

#include <QApplication>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace folvane {
namespace {

// For an icon-only button, the option as Qt fills it when there is an icon: no text to fall back to.
bool asIconOnly(const QStyleOption* option, const QWidget* widget, QStyleOptionToolButton& copy)
{
    const auto* button = qobject_cast<const QToolButton*>(widget);
    const auto* given = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (!button || !given || button->toolButtonStyle() != Qt::ToolButtonIconOnly)
        return false;
    copy = *given;
    copy.toolButtonStyle = Qt::ToolButtonIconOnly;
    copy.text.clear();
    return true;
}

} // namespace

// Built on a fresh instance of the application's style, which the proxy then owns.
IconOnlyButtonStyle::IconOnlyButtonStyle(QObject* owner)
    : QProxyStyle(QApplication::style()->name())
{
    setParent(owner);
}

void IconOnlyButtonStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                             QPainter* painter, const QWidget* widget) const
{
    QStyleOptionToolButton copy;
    if (control == CC_ToolButton && asIconOnly(option, widget, copy))
        option = &copy;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QSize IconOnlyButtonStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                            const QSize& contentsSize, const QWidget* widget) const
{
    QStyleOptionToolButton copy;
    if (type == CT_ToolButton && asIconOnly(option, widget, copy))
        return QProxyStyle::sizeFromContents(type, &copy, copy.iconSize, widget);
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

} // namespace folvane
