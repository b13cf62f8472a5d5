#include "StatusStrip.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace folvane {
namespace {

constexpr int kItemHeight = 17;

// An item that needs a given width, as a label needs the width of its text.
class Item : public QWidget {
public:
    Item(int width, QWidget* parent)
        : QWidget(parent), width_(width)
    {
    }
    QSize sizeHint() const override { return {width_, kItemHeight}; }

private:
    int width_;
};

struct Group {
    const char* name;
    QList<int> itemWidths;
    int neededWidth; // the narrowest strip that shows it, with every group left of it
};

// The strip's layout on its own, with its groups as the status strip has them: six of a caption
// with its figure, its spacers and its divider; then the spring; then the notice and the credit.
class LaidOutStrip {
public:
    explicit LaidOutStrip(const QList<Group>& groups)
        : groups_(groups)
    {
        auto* layout = new StatusStripLayout(row_);
        for (const Group& group : groups) {
            if (QLatin1String(group.name) == QLatin1String("notice")) {
                spring_ = new QWidget(row_);
                layout->addSpring(spring_);
                springBefore_ = items_.size();
            }
            layout->beginGroup();
            QList<QWidget*> items;
            for (int width : group.itemWidths) {
                auto* item = new Item(width, row_);
                layout->addWidget(item);
                items << item;
            }
            items_ << items;
        }
        // Laid out items must be shown; the window itself is never painted.
        window_.show();
    }

    // At `width`, exactly the groups that need no more are shown, each whole, side by side from
    // the left, and the spring takes what they leave over. Each item is judged against its
    // neighbours as they are laid out, so that one item out of place is the only one reported.
    void expectLaidOutAt(int width)
    {
        row_->resize(width, kItemHeight);
        const std::string when = "at width " + std::to_string(width);
        int x = 0; // where the next item shown begins: the right edge of its left neighbour
        int used = 0; // by the items other than the spring
        for (qsizetype index = 0; index < groups_.size(); ++index) {
            const Group& group = groups_[index];
            const bool room = group.neededWidth <= width;
            if (index == springBefore_ && spring_->width() > 0) {
                EXPECT_EQ(spring_->x(), x) << when << ": the spring does not follow its neighbour";
                x = spring_->x() + spring_->width();
            }
            for (const QWidget* item : items_[index]) {
                EXPECT_EQ(item->width(), room ? item->sizeHint().width() : 0)
                    << when << ": " << group.name << (room ? " is not shown whole" : " is shown without room");
                if (room) {
                    EXPECT_EQ(item->x(), x) << when << ": " << group.name << " does not follow its neighbour";
                    x = item->x() + item->width();
                }
                used += item->width();
            }
        }
        // The spring stands in the row as long as the group left of it does, and takes the rest.
        const bool springShown = groups_[springBefore_ - 1].neededWidth <= width;
        EXPECT_EQ(spring_->width(), springShown ? width - used : 0) << when << ": the spring";
    }

private:
    QList<Group> groups_;
    QWidget window_;
    QWidget* row_ = new QWidget(&window_);
    QWidget* spring_ = nullptr;
    qsizetype springBefore_ = -1; // the group that follows the spring
    QList<QList<QWidget*>> items_;
};

TEST(StatusStripLayoutTest, EachGroupGoesBelowTheWidthItNeedsAndComesBackAtIt)
{
    // The caption groups with the texts they start with.
    const QList<Group> captionsAtStartUp = {
        {"Status", {10, 42, 39, 10, 4}, 105}, {"Files", {10, 94, 13, 10, 4}, 236},
        {"Total", {10, 69, 13, 10, 4}, 342},  {"Min", {10, 65, 13, 10, 4}, 444},
        {"Max", {10, 67, 13, 10, 4}, 548},    {"Average", {10, 87, 13, 10, 4}, 672},
    };
    const struct {
        const char* strip;
        QList<Group> groups;
    } cases[] = {
        {"the texts at start-up", captionsAtStartUp + QList<Group>{{"notice", {101}, 773}, {"credit", {134}, 907}}},
        {"every figure updating and a long progress text",
         {{"Status", {10, 42, 130, 10, 4}, 196},
          {"Files", {10, 94, 70, 10, 4}, 384},
          {"Total", {10, 69, 70, 10, 4}, 547},
          {"Min", {10, 65, 70, 10, 4}, 706},
          {"Max", {10, 67, 70, 10, 4}, 867},
          {"Average", {10, 87, 70, 10, 4}, 1048},
          {"notice", {101}, 1149},
          {"credit", {134}, 1283}}},
        // A narrow group waits for the wide one left of it, though it would fit on its own.
        {"a wide notice before a narrow credit",
         captionsAtStartUp + QList<Group>{{"notice", {300}, 972}, {"credit", {20}, 992}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strip);
        LaidOutStrip strip(c.groups);
        const int roomy = c.groups.constLast().neededWidth + 50;
        strip.expectLaidOutAt(roomy);
        // Narrowing: from the right end, each group at the width it needs and one pixel less.
        for (qsizetype index = c.groups.size() - 1; index >= 0; --index) {
            strip.expectLaidOutAt(c.groups[index].neededWidth);
            strip.expectLaidOutAt(c.groups[index].neededWidth - 1);
        }
        strip.expectLaidOutAt(0);
        // Widening: each comes back at the same width it went at.
        for (const Group& group : c.groups) {
            strip.expectLaidOutAt(group.neededWidth - 1);
            strip.expectLaidOutAt(group.neededWidth);
        }
        strip.expectLaidOutAt(roomy);
    }
}

} // namespace
} // namespace folvane
