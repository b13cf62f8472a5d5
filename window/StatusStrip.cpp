#include "StatusStrip.h"

#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace folvane {
namespace {

// An item's own room on either side of its text.
constexpr int kTextPadding = 3;
// One etched edge: a shadow line and a light line.
constexpr int kEdgeWidth = 2;

class Divider : public QLabel {
public:
    explicit Divider(QWidget* parent)
        : QLabel(parent)
    {
        setContentsMargins(kEdgeWidth, 0, kEdgeWidth, 0);
    }

    QSize sizeHint() const override { return {2 * kEdgeWidth, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int bottom = height() - 1;
        // Each etched edge, left and right alike, is a shadow line followed by a light one.
        qDrawShadeLine(&painter, 1, 0, 1, bottom, palette(), true);
        qDrawShadeLine(&painter, width() - 1, 0, width() - 1, bottom, palette(), true);
    }
};

} // namespace

StatusStripLayout::StatusStripLayout(QWidget* parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

StatusStripLayout::~StatusStripLayout()
{
    qDeleteAll(items_);
}

void StatusStripLayout::addSpring(QWidget* spring)
{
    addWidget(spring);
    spring_ = items_.constLast();
}

void StatusStripLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

QLayoutItem* StatusStripLayout::itemAt(int index) const
{
    return items_.value(index);
}

QLayoutItem* StatusStripLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    if (item == spring_)
        spring_ = nullptr;
    return item;
}

int StatusStripLayout::count() const
{
    return static_cast<int>(items_.size());
}

int StatusStripLayout::ownWidth(const QLayoutItem* item) const
{
    // The spring has no width of its own: it is the first to give way, to nothing.
    return item == spring_ || item->isEmpty() ? 0 : item->sizeHint().width();
}

QSize StatusStripLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        width += ownWidth(item);
        if (!item->isEmpty())
            height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize StatusStripLayout::minimumSize() const
{
    // Any width will do, since items that find no room are not shown; a text is never cut in height.
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(), sizeHint().height()};
}

Qt::Orientations StatusStripLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

void StatusStripLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    qsizetype shown = 0;
    int used = 0;
    while (shown < items_.size() && used + ownWidth(items_[shown]) <= area.width())
        used += ownWidth(items_[shown++]);

    int x = area.left();
    for (qsizetype index = 0; index < items_.size(); ++index) {
        QLayoutItem* item = items_[index];
        int width = 0;
        if (index < shown)
            width = ownWidth(item) + (item == spring_ ? area.width() - used : 0);
        // An item without room keeps no width at all, which takes it off the screen whole.
        item->setGeometry(QRect(x, area.top(), width, area.height()));
        x += width;
    }
}

StatusStripItems::StatusStripItems(QWidget* parent)
    : QWidget(parent)
    , layout_(new StatusStripLayout(this))
{
}

QLabel* StatusStripItems::addLabel(const QString& name, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setContentsMargins(kTextPadding, 0, kTextPadding, 0);
    layout_->addWidget(label);
    return label;
}

QLabel* StatusStripItems::addDivider(const QString& name)
{
    auto* divider = new Divider(this);
    divider->setObjectName(name);
    layout_->addWidget(divider);
    return divider;
}

QLabel* StatusStripItems::addSpring(const QString& name)
{
    auto* spring = new QLabel(this);
    spring->setObjectName(name);
    layout_->addSpring(spring);
    return spring;
}

} // namespace folvane
