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

TEST_F(StatusStripTest, TheProgressTextIsWholeDuringAnAdd)
{
    QStringList paths;
    for (int file = 0; file < 7; ++file)
        paths << writePdf(folder, QString("f%1.pdf").arg(file), 2);
    bool checked = false;
    whenStatusReads("Analysing files...29%", [&] {
        checked = true;
        EXPECT_EQ(figures(), QStringList(5, "Updating..."));
        settle();
        expectWholePrefixSideBySide("during the add");
        EXPECT_TRUE(whole(label("toolStripStatusLabel9")));
    });
    window->addFiles(paths);
    EXPECT_TRUE(checked);
    EXPECT_EQ(column(1).size(), 7);
}

TEST_F(StatusStripTest, ANarrowWindowDropsWholeItemsFromTheRightEnd)
{
    fillGrid({"12", "3", "40"});
    bool noticesGoneWithEveryFigureShown = false;
    for (int width = window->width(); width >= 200; width -= 10) {
        window->resize(width, window->height());
        settle();
        if (window->width() != width)
            break; // as narrow as the window goes
        expectWholePrefixSideBySide(qPrintable(QString("at width %1").arg(width)));
        if (::testing::Test::HasFailure())
            return;
        if (!shown(label("toolStripStatusLabel31")) && shown(label("toolStripStatusLabel16")))
            noticesGoneWithEveryFigureShown = true;
    }
    EXPECT_TRUE(noticesGoneWithEveryFigureShown);
    // Back at the default size every item is shown again.
    window->resize(1050, window->height());
    settle();
    for (const QLabel* item : items())
        EXPECT_TRUE(shown(item)) << item->objectName().toStdString();
}

} // namespace
} // namespace folvane
