#include "RepaintThrottle.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace folvane {
namespace {

class CountingWidget : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(RepaintThrottleTest, HoldsRepaintsWithinAFrameAndSendsTheLastOneLater)
{
    CountingWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    const int before = window.paints;

    QElapsedTimer clock;
    clock.start();
    std::optional<RepaintThrottle> throttle(std::in_place, &window);
    for (int change = 0; change < 50; ++change) {
        window.update();
        QApplication::processEvents();
    }
    const qint64 frames = clock.elapsed() / 16 + 2;
    EXPECT_LE(window.paints - before, frames) << "repaints were not held";
    // A held repaint is not lost, also when the throttle ends before its frame is due.
    const int beforeLast = window.paints;
    window.update();
    QApplication::processEvents();
    throttle.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.paints > beforeLast; }, 1000));
}

// As counting a file does: the time passes while no event is processed.
void letAFramePassWithoutEvents()
{
    QElapsedTimer clock;
    clock.start();
    while (!clock.hasExpired(RepaintThrottle::kFrameMilliseconds + 1))
        QThread::usleep(500);
}

TEST(RepaintThrottleTest, AHeldRepaintIsMadeAtTheFirstProcessingOfEventsOnceItsFrameIsDue)
{
    CountingWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();

    const RepaintThrottle throttle(&window);
    // A request is held when it comes within a frame of the last repaint; on a busy machine one
    // may come a frame late and go through, so it takes a few tries, up to a limit.
    const QDeadlineTimer limit(5000);
    int held = 0;
    bool repaintHeld = false;
    while (!repaintHeld && !limit.hasExpired()) {
        held = window.paints;
        window.update();
        QApplication::processEvents();
        repaintHeld = window.paints == held;
    }
    ASSERT_TRUE(repaintHeld) << "no repaint request was held";
    letAFramePassWithoutEvents();
    QApplication::processEvents();
    EXPECT_GT(window.paints, held) << "the held repaint waited for a later processing of events";
}

} // namespace
} // namespace folvane
