#include "RepaintThrottle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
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

} // namespace
} // namespace folvane
