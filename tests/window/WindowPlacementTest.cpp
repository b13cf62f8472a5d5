#include "WindowPlacement.h"

#include <QtMath>

#include <gtest/gtest.h>

#include <ostream>

namespace folvane {
namespace {

// Where the platform puts a window placed at `logical`, with its frame: scaled from the
// screen's origin and rounded, position and size apart.
QRect deviceFrame(QRect logical, QMargins frame, const WorkingArea& area)
{
    const QPoint origin = area.screenOrigin;
    const QPoint topLeft = origin + (logical.topLeft() - origin) * area.ratio;
    return QRect(topLeft, logical.size() * area.ratio).marginsAdded(frame);
}

std::string describe(QRect rect)
{
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
           std::to_string(rect.height());
}

WorkingArea workingArea(QRect logical, qreal ratio = 1.0, QPoint screenOrigin = {})
{
    return {logical, ratio, screenOrigin};
}

struct Placement {
    const char* what;
    QRect over; // device pixels; empty for the working area itself
    QSize size;
    QMargins frame;
    WorkingArea area;
    QRect expected;
};

const Placement kPlacements[] = {
    {"the designed window, centred", {}, {1111, 416}, {1, 20, 1, 5},
     workingArea({0, 0, 1600, 1000}), {244, 299, 1111, 416}},
    {"a working area below a top panel", {}, {1050, 447}, {4, 24, 4, 4}, workingArea({0, 30, 1280, 994}),
     {115, 313, 1050, 447}},
    {"a second screen right of the first", {}, {1050, 447}, {}, workingArea({1280, 0, 1600, 1000}, 1.0, {1280, 0}),
     {1555, 276, 1050, 447}},
    {"a frame wider than the area", {}, {1050, 447}, {1, 20, 1, 5}, workingArea({0, 0, 800, 600}), {1, 84, 798, 447}},
    {"a frame wider and taller than the area", {}, {1050, 447}, {1, 20, 1, 5}, workingArea({0, 0, 800, 400}),
     {1, 20, 798, 375}},
    // 1600 x 1000 device pixels at 1.5: the logical width 1067 stands for 1600.5 device pixels.
    // No logical position lands on device pixel 1, so the window gives up one more pixel.
    {"a scale of 1.5, the frame as wide as the area", {}, {1111, 416}, {1, 20, 1, 5},
     workingArea({0, 0, 1067, 667}, 1.5), {1, 130, 1064, 416}},
    // 1600 x 960 device pixels below a 40-pixel panel at 1.25.
    {"a scale of 1.25 below a top panel", {}, {1280, 700}, {2, 30, 2, 2}, workingArea({0, 32, 1280, 768}, 1.25),
     {2, 77, 1276, 700}},
    {"a dialog on its owner's frame", {243, 279, 1113, 441}, {443, 178}, {1, 20, 1, 1}, workingArea({0, 0, 1600, 1000}),
     {578, 420, 443, 178}},
    {"an owner past the right and bottom edges", {1400, 900, 600, 300}, {443, 178}, {1, 20, 1, 1},
     workingArea({0, 0, 1600, 1000}), {1156, 821, 443, 178}},
    // The sum halved toward zero: (-300 + 100 - 199) / 2 is -199, then the top edge wins.
    {"an owner past the left and top edges", {-500, -300, 600, 400}, {443, 178}, {1, 20, 1, 1},
     workingArea({0, 0, 1600, 1000}), {1, 20, 443, 178}},
    {"a dialog on its owner at a scale of 1.5", {1, 175, 1598, 649}, {846, 466}, {1, 20, 1, 5},
     workingArea({0, 0, 1067, 667}, 1.5), {110, 104, 846, 466}},
};

TEST(WindowPlacementTest, TheFrameIsCentredAndKeptWholeInTheWorkingAreaToThePixel)
{
    for (const Placement& placement : kPlacements) {
        SCOPED_TRACE(placement.what);
        const QRect placed = placement.over.isEmpty()
                                 ? centredInWorkingArea(placement.size, placement.frame, placement.area)
                                 : centredOver(placement.over, placement.size, placement.frame, placement.area);
        EXPECT_EQ(placed, placement.expected) << describe(placed);
        const QRect frame = deviceFrame(placed, placement.frame, placement.area);
        EXPECT_TRUE(placement.area.devicePixels().contains(frame))
            << "frame " << describe(frame) << " in " << describe(placement.area.devicePixels());
    }
}

TEST(WindowPlacementTest, AWorkingAreasDevicePixelsAreThoseSurelyInsideItsLogicalBounds)
{
    const struct {
        WorkingArea area;
        QRect expected;
    } cases[] = {
        {workingArea({0, 0, 1280, 1024}), {0, 0, 1280, 1024}},
        {workingArea({0, 0, 1067, 667}, 1.5), {0, 0, 1600, 1000}},
        {workingArea({0, 32, 1280, 768}, 1.25), {0, 40, 1600, 960}},
        {workingArea({1280, 0, 1067, 667}, 1.5, {1280, 0}), {1280, 0, 1600, 1000}},
        // 1599 device pixels at 1.5 round to 1066 logical, which stand for 1599 again.
        {workingArea({0, 0, 1066, 640}, 1.5), {0, 0, 1599, 960}},
    };
    for (const auto& [area, expected] : cases) {
        SCOPED_TRACE(describe(area.logical) + " at " + std::to_string(area.ratio));
        EXPECT_EQ(area.devicePixels(), expected) << describe(area.devicePixels());
    }
}

} // namespace
} // namespace folvane
