#include "Form1Fixture.h"

#include <QLabel>
#include <QRegion>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace folvane {
namespace {

using testing::writePdf;

// The strip's items as they stand, left to right.
class StatusStripTest : public testing::Form1Fixture {
protected:
    QList<QLabel*> items() const
    {
        QList<QLabel*> labels;
        for (QLabel* item : window->statusBar()->findChildren<QLabel*>())
            if (item->objectName().startsWith("toolStripStatusLabel"))
                labels << item;
        return labels;
    }

    void settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }

    static bool shown(const QLabel* item) { return item->isVisible() && !item->visibleRegion().isEmpty(); }

    // Shown with nothing of it cut: the whole item is on screen and holds its whole text.
    static ::testing::AssertionResult whole(const QLabel* item)
    {
        const QString name = item->objectName() + " \"" + item->text() + "\"";
        if (!shown(item))
            return ::testing::AssertionFailure() << name.toStdString() << " is not shown";
        if (item->visibleRegion() != QRegion(item->rect()))
            return ::testing::AssertionFailure() << name.toStdString() << " is partly covered or cut by the strip";
        const bool plainText = item->textFormat() != Qt::RichText && !item->text().isEmpty();
        const int needed = plainText ? item->fontMetrics().horizontalAdvance(item->text()) : item->sizeHint().width();
        const int room = plainText ? item->contentsRect().width() : item->width();
        if (room < needed)
            return ::testing::AssertionFailure()
                   << name.toStdString() << " has " << room << " px of the " << needed << " its text needs";
        return ::testing::AssertionSuccess();
    }

    // Every shown item is whole, and the shown ones are the leftmost ones, side by side.
    void expectWholePrefixSideBySide(const char* when)
    {
        SCOPED_TRACE(when);
        const QList<QLabel*> all = items();
        ASSERT_EQ(all.size(), 33);
        bool hiddenBefore = false;
        for (int index = 0; index < all.size(); ++index) {
            const QLabel* item = all[index];
            if (item->objectName() == "toolStripStatusLabel33")
                continue; // the spring may shrink to nothing
            if (!shown(item)) {
                hiddenBefore = true;
                continue;
            }
            EXPECT_FALSE(hiddenBefore) << item->objectName().toStdString() << " is shown after an item that is not";
            EXPECT_TRUE(whole(item));
            if (index > 0) {
                EXPECT_EQ(item->x(), all[index - 1]->geometry().right() + 1)
                    << item->objectName().toStdString() << " does not follow its neighbour directly";
            }
        }
    }

    void fillGrid(const QStringList& pages)
    {
        for (const QString& count : pages)
            grid()->addRow({"f.pdf", count, folder.filePath("f.pdf")});
        window->MetricsUpdate();
        settle();
    }
};

TEST_F(StatusStripTest, AtTheDefaultSizeEveryItemIsShownWholeSideBySide)
{
    settle();
    expectWholePrefixSideBySide("start-up");
    for (const QLabel* item : items())
        EXPECT_TRUE(shown(item)) << item->objectName().toStdString();
    // The notices sit at the right end, the spring between them and the figures.
    const QLabel* credit = label("toolStripStatusLabel31");
    EXPECT_EQ(label("toolStripStatusLabel32")->geometry().right() + 1, credit->x());
    EXPECT_GT(label("toolStripStatusLabel33")->width(), 0);
    EXPECT_GE(credit->mapTo(window.get(), QPoint(credit->width(), 0)).x(), window->width() - 30);
}

TEST_F(StatusStripTest, DividersAreThinGroovesOfTheirOwnWidth)
{
    settle();
    for (const char* name : {"toolStripStatusLabel19", "toolStripStatusLabel5", "toolStripStatusLabel15",
                             "toolStripStatusLabel24", "toolStripStatusLabel27", "toolStripStatusLabel16"}) {
        QLabel* divider = label(name);
        EXPECT_EQ(divider->width(), 4) << name;
        // An etched edge on each side: a dark line and a light one, twice.
        const QImage picture = divider->grab().toImage();
        const int middle = picture.height() / 2;
        const auto lightness = [&](int x) { return QColor(picture.pixel(x, middle)).lightness(); };
        EXPECT_LT(lightness(0), lightness(1)) << name;
        EXPECT_LT(lightness(2), lightness(3)) << name;
    }
}

TEST_F(StatusStripTest, LongFiguresAreNeverCut)
{
    const struct {
        const char* list;
        QStringList pages;
        QStringList figures; // files, total, smallest, largest, average
    } cases[] = {
        {"20 files of 150000 pages", QStringList(20, "150000"), {"20", "3000000", "150000", "150000", "150000"}},
        {"8 files of 268435456 pages", QStringList(8, "268435456"),
         {"8", "2147483648", "268435456", "268435456", "268435456"}},
        {"ten-digit counts", {"2147483647", "2147483647"}, {"2", "4294967294", "2147483647", "2147483647", "2147483647"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        grid()->clearRows();
        fillGrid(c.pages);
        ASSERT_EQ(figures(), c.figures);
        expectWholePrefixSideBySide("after the figures were written");
        // Every caption and figure up to the last divider; the notices may have made room.
        for (const QLabel* item : items().mid(0, 30))
            EXPECT_TRUE(whole(item));
    }
}

// The strip by its groups: each caption with its figure, its spacers and its divider, then the
// notice and the credit, in the order they stand from the left.
class StatusStripGroupTest : public StatusStripTest {
protected:
    QList<QList<QLabel*>> groups() const
    {
        const QList<QLabel*> all = items();
        QList<QList<QLabel*>> result;
        for (int group = 0; group < 6; ++group)
            result << all.mid(5 * group, 5);
        result << QList<QLabel*>{all[31]} << QList<QLabel*>{all[32]};
        return result;
    }

    static QString names(const QList<QLabel*>& labels)
    {
        QStringList texts;
        for (const QLabel* item : labels)
            texts << item->objectName() + " \"" + item->text() + "\"";
        return texts.join(", ");
    }

    // How many groups are shown, counted from the left, each of them whole. Every group is shown
    // whole or not at all, and a shown group never follows one that is not.
    int shownGroups(const QString& when) const
    {
        int count = 0;
        bool goneBefore = false;
        for (const QList<QLabel*>& group : groups()) {
            QList<QLabel*> shownItems;
            QList<QLabel*> hiddenItems;
            for (QLabel* item : group)
                (shown(item) ? shownItems : hiddenItems) << item;
            EXPECT_TRUE(shownItems.isEmpty() || hiddenItems.isEmpty())
                << when.toStdString() << ": " << names(shownItems).toStdString() << " shown without "
                << names(hiddenItems).toStdString();
            if (hiddenItems.isEmpty()) {
                EXPECT_FALSE(goneBefore) << when.toStdString() << ": " << names(group).toStdString()
                                         << " shown after a group that is not";
                ++count;
            } else {
                goneBefore = true;
            }
        }
        return count;
    }

    // The first group that is not shown had no room: the spring and every group after it gave way
    // only to a lack of width.
    void expectFirstGoneGroupHadNoRoom(const QString& when) const
    {
        const QList<QList<QLabel*>> all = groups();
        const int count = shownGroups(when);
        if (count == kAllGroups)
            return;
        const QWidget* row = all[0][0]->parentWidget();
        int used = 0;
        for (const QList<QLabel*>& group : all.mid(0, count))
            for (const QLabel* item : group)
                used += item->width();
        int needed = 0;
        for (const QLabel* item : all[count])
            needed += item->sizeHint().width();
        EXPECT_GT(needed, row->contentsRect().width() - used)
            << when.toStdString() << ": " << names(all[count]).toStdString() << " went with room for it left";
    }

    static constexpr int kAllGroups = 8;
};


TEST_F(StatusStripGroupTest, NarrowingTakesWholeGroupsOneByOneFromTheRightEndAndWideningBringsThemBack)
{
    fillGrid({"12", "3", "40"});
    ASSERT_EQ(shownGroups("at the default size"), kAllGroups);
    QList<int> countsSeen;
    bool noticesGoneWithEveryFigureShown = false;
    const int fullWidth = window->width();
    int narrowest = fullWidth;
    for (int width = fullWidth; width >= 100; width -= 3) {
        window->resize(width, window->height());
        settle();
        if (window->width() != width)
            break; // as narrow as the window goes
        narrowest = width;
        const QString when = QString("narrowing to %1").arg(width);
        expectWholePrefixSideBySide(qPrintable(when));
        expectFirstGoneGroupHadNoRoom(when);
        const int count = shownGroups(when);
        if (::testing::Test::HasFailure())
            return;
        if (countsSeen.isEmpty() || countsSeen.constLast() != count)
            countsSeen << count;
        if (!shown(label("toolStripStatusLabel31")) && shown(label("toolStripStatusLabel16")))
            noticesGoneWithEveryFigureShown = true;
    }
    // Credit, notice, then each figure group in turn, from the right; no group comes back early.
    ASSERT_GE(countsSeen.size(), 3);
    for (int step = 1; step < countsSeen.size(); ++step)
        EXPECT_EQ(countsSeen[step], countsSeen[step - 1] - 1) << "groups shown while narrowing: "
                                                              << ::testing::PrintToString(countsSeen);
    EXPECT_LE(countsSeen.constLast(), 5) << "the narrowest window still shows " << countsSeen.constLast() << " groups";
    EXPECT_TRUE(noticesGoneWithEveryFigureShown);

    for (int width = narrowest; width <= fullWidth; width += 7) {
        window->resize(width, window->height());
        settle();
        expectFirstGoneGroupHadNoRoom(QString("widening to %1").arg(width));
    }
    window->resize(fullWidth, window->height());
    settle();
    EXPECT_EQ(shownGroups("back at the default size"), kAllGroups);
    for (const QLabel* item : items())
        EXPECT_TRUE(whole(item) || item->objectName() == "toolStripStatusLabel33") << item->objectName().toStdString();
    EXPECT_TRUE(shown(label("toolStripStatusLabel33"))) << "the spring has no room left over at the default size";
}

TEST_F(StatusStripGroupTest, DuringAnAddTheProgressIsWholeAndNoCaptionStandsWithoutItsFigure)
{
    QStringList paths;
    for (int file = 0; file < 7; ++file)
        paths << writePdf(folder, QString("f%1.pdf").arg(file), 2);
    const int fullWidth = window->width();
    bool checked = false;
    whenStatusReads("Analysing files...29%", [&] {
        checked = true;
        EXPECT_EQ(figures(), QStringList(5, "Updating..."));
        settle();
        expectWholePrefixSideBySide("during the add at the default size");
        EXPECT_TRUE(whole(label("toolStripStatusLabel9")));
        const int count = shownGroups("during the add at the default size");
        // At the default size the long texts leave no room for every group.
        EXPECT_GE(count, 1);
        EXPECT_LT(count, kAllGroups);
        for (int width : {fullWidth - 150, fullWidth - 300, fullWidth - 450}) {
            window->resize(width, window->height());
            settle();
            const QString when = QString("during the add at width %1").arg(width);
            expectWholePrefixSideBySide(qPrintable(when));
            expectFirstGoneGroupHadNoRoom(when);
        }
        window->resize(fullWidth, window->height());
    });
    window->addFiles(paths);
    EXPECT_TRUE(checked);
    EXPECT_EQ(column(1).size(), 7);
    window->MetricsUpdate();
    settle();
    // What had no room went on being written, and it is all back once the texts are short again.
    EXPECT_EQ(figures(), QStringList({"7", "14", "2", "2", "2"}));
    EXPECT_EQ(shownGroups("after the add"), kAllGroups);
    for (const QLabel* item : items().mid(0, 30))
        EXPECT_TRUE(whole(item));
}

} // namespace
} // namespace folvane
