/*
 * Builds the main window's status bar as one row widget with a custom layout. The layout places
 * labels side by side at their natural widths, gives the leftover width to a single spring, and
 * drops whole groups from the right when room runs out. createItems fills the row with six caption
 * groups, then the spring and two one-label groups, and keeps pointers to the figure labels. The
 * show methods later rewrite only those labels.
 */
#include "StatusStrip.h"

#include "DesktopLaunch.h"

#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace folvane {
namespace {

// An item's own room on either side of its text.
constexpr int kTextPadding = 3;
// One etched edge: a shadow line and a light line.
constexpr int kEdgeWidth = 2;

// Written into every figure label by showFiguresUpdating, in place of the numbers.
const QString kUpdating = QStringLiteral("Updating...");

// A label that paints only a vertical etched groove; its hinted width is exactly two edges, 4
// pixels.
class Divider : public QLabel {
public:
    explicit Divider(QWidget* parent)
        : QLabel(parent)
    {
        // Margins of 2 on each side of a 4-pixel-wide widget leave a contents rectangle of zero
        // width, so only the painted lines show.
        setContentsMargins(kEdgeWidth, 0, kEdgeWidth, 0);
    }

    // Height follows an ordinary label so the divider matches the labels beside it in the row.
    QSize sizeHint() const override { return {2 * kEdgeWidth, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int bottom = height() - 1;
        // Each etched edge, left and right alike, is a shadow line followed by a light one.
        qDrawShadeLine(&painter, 1, 0, 1, bottom, palette(), true);
        // The second line sits at the right end, x 3 when the divider has its hinted width of 4.
        qDrawShadeLine(&painter, width() - 1, 0, width() - 1, bottom, palette(), true);
    }
};

} // namespace

StatusStripLayout::StatusStripLayout(QWidget* parent)
    : QLayout(parent)
{
    // No margins or spacing, so items touch; sizeHint and setGeometry add nothing between them
    // either.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

StatusStripLayout::~StatusStripLayout()
{
    // The layout owns the QLayoutItem wrappers it was given; deleting a widget item leaves its
    // widget, which belongs to the parent widget.
    qDeleteAll(items_);
}

void StatusStripLayout::beginGroup()
{
    // Group numbers only grow, so items added before the first call share group 0. A group's items
    // are therefore contiguous, which groupEnd relies on.
    ++currentGroup_;
}

void StatusStripLayout::addSpring(QWidget* spring)
{
    // The spring gets a group of its own. addWidget wraps the widget and reaches addItem, which
    // makes the new item the last in items_.
    beginGroup();
    addWidget(spring);
    spring_ = items_.constLast();
}

void StatusStripLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
    // groups_ must stay exactly as long as items_; takeAt removes from both at the same index.
    groups_.append(currentGroup_);
}

QLayoutItem* StatusStripLayout::itemAt(int index) const
{
    // value returns null past the end, which is how QLayout learns there are no more items.
    return items_.value(index);
}

QLayoutItem* StatusStripLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    groups_.removeAt(index);
    // Once removed, the item is no longer treated as the spring by ownWidth or setGeometry.
    if (item == spring_)
        spring_ = nullptr;
    return item;
}

int StatusStripLayout::count() const
{
    return static_cast<int>(items_.size());
}

// Hidden items count zero as well, so a hidden label takes no room in its group's width.
int StatusStripLayout::ownWidth(const QLayoutItem* item) const
{
    // The spring has no width of its own: it is the first to give way, to nothing.
    return item == spring_ || item->isEmpty() ? 0 : item->sizeHint().width();
}

// Scans forward while the group number matches, e.g. groups 0,0,1,1,1,2 with first 2 give end 5.
qsizetype StatusStripLayout::groupEnd(qsizetype first) const
{
    qsizetype end = first;
    while (end < items_.size() && groups_[end] == groups_[first])
        ++end;
    return end;
}

// The width is the sum of the items' own widths, with the spring counted as 0, plus the margins.
// The height is that of the tallest visible item.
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
    // Expanding horizontally lets the status bar stretch the row, which gives the spring its
    // leftover width.
    return Qt::Horizontal;
}

void StatusStripLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    qsizetype shown = 0;
    int used = 0;
    // Accepts groups from the left while the running width still fits. The first group that does
    // not fit stops the loop, so narrower groups after it go too. Example: area 100 and groups 40,
    // 30, 50, 10 show only the first two.
    while (shown < items_.size()) {
        const qsizetype end = groupEnd(shown);
        int groupWidth = 0;
        for (qsizetype index = shown; index < end; ++index)
            groupWidth += ownWidth(items_[index]);
        if (used + groupWidth > area.width())
            break;
        used += groupWidth;
        shown = end;
    }

    int x = area.left();
    for (qsizetype index = 0; index < items_.size(); ++index) {
        QLayoutItem* item = items_[index];
        int width = 0;
        // The spring takes what is left, e.g. area 200 and used 150 give it 50; the fit check
        // keeps used within the area, so this is never negative.
        if (index < shown)
            width = ownWidth(item) + (item == spring_ ? area.width() - used : 0);
        // An item without room keeps no width at all, which takes it off the screen whole; it
        // still takes every new text, and shows it as soon as its group finds room again.
        item->setGeometry(QRect(x, area.top(), width, area.height()));
        // x grows only by the given width, so the dropped items all stand zero-wide at the end of
        // the shown ones.
        x += width;
    }
}

StatusStripItems::StatusStripItems(QWidget* parent)
    : QWidget(parent)
    , layout_(new StatusStripLayout(this))
{
}

void StatusStripItems::beginGroup()
{
    layout_->beginGroup();
}

QLabel* StatusStripItems::addLabel(const QString& name, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    // 3 pixels of padding on each side, so adjacent texts never touch even with zero layout
    // spacing.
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
    // An empty label, so it draws nothing; its width comes only from setGeometry's leftover.
    auto* spring = new QLabel(this);
    spring->setObjectName(name);
    layout_->addSpring(spring);
    return spring;
}

StatusStrip::StatusStrip(QWidget* parent)
    : QStatusBar(parent)
    , row_(new StatusStripItems(this))
{
    // The grip stands outside the permanent widget, so the row's width excludes it.
    setSizeGripEnabled(true);
    // One row of our own, so that the bar adds no gaps or frames between the items.
    addPermanentWidget(row_, 1);
    // The figure pointers are set only here, so every show method depends on the constructor
    // having run createItems.
    createItems();
}

void StatusStrip::createItems()
{
    // Each caption stands in a group of five: a spacer, the caption, its figure, a spacer and a
    // divider. Short of room a group goes whole, so a caption never stands without its figure.
    struct CaptionGroup {
        const char* leadingSpacer;
        const char* caption;
        const char* captionText;
        const char* figure;
        const char* figureText;
        QLabel* StatusStrip::*figureField;
        const char* trailingSpacer;
        const char* divider;
    };
    const CaptionGroup groups[] = {
        {"toolStripStatusLabel6", "toolStripStatusLabel7", "Status:", "toolStripStatusLabel9", "Ready",
         &StatusStrip::toolStripStatusLabel9, "toolStripStatusLabel18", "toolStripStatusLabel19"},
        {"toolStripStatusLabel20", "toolStripStatusLabel10", "Number of Files:", "toolStripStatusLabel11", "0",
         &StatusStrip::toolStripStatusLabel11, "toolStripStatusLabel12", "toolStripStatusLabel5"},
        {"toolStripStatusLabel14", "toolStripStatusLabel1", "Total Pages:", "toolStripStatusLabel2", "0",
         &StatusStrip::toolStripStatusLabel2, "toolStripStatusLabel8", "toolStripStatusLabel15"},
        {"toolStripStatusLabel17", "toolStripStatusLabel22", "Min Pages:", "toolStripStatusLabel25", "0",
         &StatusStrip::toolStripStatusLabel25, "toolStripStatusLabel23", "toolStripStatusLabel24"},
        {"toolStripStatusLabel29", "toolStripStatusLabel21", "Max Pages:", "toolStripStatusLabel26", "0",
         &StatusStrip::toolStripStatusLabel26, "toolStripStatusLabel28", "toolStripStatusLabel27"},
        {"toolStripStatusLabel30", "toolStripStatusLabel3", "Average Pages:", "toolStripStatusLabel4", "0",
         &StatusStrip::toolStripStatusLabel4, "toolStripStatusLabel13", "toolStripStatusLabel16"},
    };
    const QString spacer = QStringLiteral(" ");
    for (const CaptionGroup& group : groups) {
        // Each caption group starts a new group number before its five items, so it is dropped or
        // shown as a whole.
        row_->beginGroup();
        row_->addLabel(QLatin1String(group.leadingSpacer), spacer);
        row_->addLabel(QLatin1String(group.caption), QLatin1String(group.captionText));
        this->*group.figureField = row_->addLabel(QLatin1String(group.figure), QLatin1String(group.figureText));
        row_->addLabel(QLatin1String(group.trailingSpacer), spacer);
        row_->addDivider(QLatin1String(group.divider));
    }

    // After the spring, the notice and the credit each open their own group, so the credit at the
    // far right goes first when room runs out.
    row_->addSpring(QStringLiteral("toolStripStatusLabel33"));
    row_->beginGroup();
    row_->addLabel(QStringLiteral("toolStripStatusLabel32"), QStringLiteral("\u00A9 2026 Folvane"));
    row_->beginGroup();
    QLabel* credit = row_->addLabel(QStringLiteral("toolStripStatusLabel31"), QString());
    // Rich text with link interaction makes the text clickable. QLabel does not open external
    // links by default, so a click only emits linkActivated, forwarded as authorCreditClicked.
    credit->setText(QStringLiteral("<a href=\"%1\">Folvane authors</a>").arg(kAuthorWebPage));
    credit->setTextFormat(Qt::RichText);
    credit->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    credit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(credit, &QLabel::linkActivated, this, &StatusStrip::authorCreditClicked);
}

// The parameter order differs from the order of the labels on screen, so callers must pass the
// texts by name, not by position.
void StatusStrip::setFigureTexts(const QString& total, const QString& average, const QString& files,
                                 const QString& smallest, const QString& largest)
{
    toolStripStatusLabel2->setText(total);
    toolStripStatusLabel4->setText(average);
    toolStripStatusLabel11->setText(files);
    toolStripStatusLabel25->setText(smallest);
    toolStripStatusLabel26->setText(largest);
}

void StatusStrip::showFigures(const Figures& figures)
{
    // Without a range, the smallest and largest fields are left blank. A default Figures holds an
    // engaged range, so its values are shown.
    setFigureTexts(QString::number(figures.total), QString::number(figures.average), QString::number(figures.files),
                   figures.range ? QString::number(figures.range->smallest) : QString(),
                   figures.range ? QString::number(figures.range->largest) : QString());
}

void StatusStrip::showFiguresUpdating()
{
    setFigureTexts(kUpdating, kUpdating, kUpdating, kUpdating, kUpdating);
}

QString StatusStrip::progressText(double done, double total)
{
    // The division comes first: 7 of 25 shows 29%.
    const double percent = std::ceil(done / total * 100.0);
    // The cast makes arg print a whole number rather than a floating-point text.
    return QStringLiteral("Analysing files...%1%").arg(static_cast<qint64>(percent));
}

void StatusStrip::showProgress(double done, double total)
{
    // Only the status label changes; the figure labels keep whatever was last written.
    toolStripStatusLabel9->setText(progressText(done, total));
}

void StatusStrip::showReady()
{
    // Puts back the same text the status label got in createItems.
    toolStripStatusLabel9->setText(QStringLiteral("Ready"));
}

} // namespace folvane
