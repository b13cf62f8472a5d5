#include "WindowPlacement.h"
#include "system/FrameExtents.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace folvane {
namespace {

// A logical coordinate as the platform places it in device pixels: scaled from the screen's
// origin and rounded.
int deviceCoordinate(int logical, int origin, qreal ratio)
{
    return origin + qRound((logical - origin) * ratio);
}

struct Span {
    int start;
    int length;
};

// The logical start whose device start is nearest to `ideal` and within [lowest, highest].
std::optional<int> logicalStartNear(int ideal, int lowest, int highest, int origin, qreal ratio)
{
    const int guess = origin + static_cast<int>(std::floor((ideal - origin) / ratio));
    std::optional<int> best;
    int bestDistance = 0;
    for (int candidate = guess - 1; candidate <= guess + 2; ++candidate) {
        const int device = deviceCoordinate(candidate, origin, ratio);
        const int distance = std::abs(device - ideal);
        if (device >= lowest && device <= highest && (!best || distance < bestDistance)) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// One axis of the placement. Everything is in device pixels except `wanted` and the result.
// The frame is centred on [overStart, overEnd), the sum halved toward zero, then moved back
// inside [areaStart, areaEnd), the near edge first.
Span placeAlong(int overStart, int overEnd, int wanted, int before, int after, int areaStart, int areaEnd,
                int origin, qreal ratio)
{
    const int room = areaEnd - areaStart - before - after;
    const int longestFitting = static_cast<int>(std::floor(room / ratio)) + 1;
    for (int length = std::min(wanted, longestFitting); length >= 1; --length) {
        const int deviceLength = qRound(length * ratio);
        if (deviceLength > room)
            continue;
        const int frameLength = before + deviceLength + after;
        int frameStart = (overStart + overEnd - frameLength) / 2;
        if (frameStart < areaStart)
            frameStart = areaStart;
        else if (frameStart + frameLength > areaEnd)
            frameStart = areaEnd - frameLength;
        // Between two logical pixels a device pixel may have no logical one of its own: then
        // the window gives up a pixel and tries again.
        if (const std::optional<int> start = logicalStartNear(frameStart + before, areaStart + before,
                                                              areaEnd - after - deviceLength, origin, ratio))
            return {*start, length};
    }
    // Not even the frame fits: its near edge stays at the area's.
    return {origin + qRound((areaStart + before - origin) / ratio), 1};
}

} // namespace

QRect WorkingArea::devicePixels() const
{
    // Rounding noise of the logical bounds must not push a side outward.
    constexpr qreal slack = 1e-6;
    const auto inward = [this](int start, int length, int origin) {
        const int first = origin + static_cast<int>(std::ceil((start - origin) * ratio - slack));
        const int end = origin + static_cast<int>(std::floor((start + length - origin) * ratio + slack));
        return std::pair(first, end - first);
    };
    const auto [left, width] = inward(logical.x(), logical.width(), screenOrigin.x());
    const auto [top, height] = inward(logical.y(), logical.height(), screenOrigin.y());
    return {left, top, width, height};
}

WorkingArea workingAreaOf(const QScreen& screen)
{
    return {screen.availableGeometry(), screen.devicePixelRatio(), screen.geometry().topLeft()};
}

QRect centredOver(QRect over, QSize size, QMargins frame, const WorkingArea& area)
{
    const QRect device = area.devicePixels();
    const Span x = placeAlong(over.left(), over.left() + over.width(), size.width(), frame.left(), frame.right(),
                              device.left(), device.left() + device.width(), area.screenOrigin.x(), area.ratio);
    const Span y = placeAlong(over.top(), over.top() + over.height(), size.height(), frame.top(), frame.bottom(),
                              device.top(), device.top() + device.height(), area.screenOrigin.y(), area.ratio);
    return {x.start, y.start, x.length, y.length};
}

QRect centredInWorkingArea(QSize size, QMargins frame, const WorkingArea& area)
{
    return centredOver(area.devicePixels(), size, frame, area);
}

QMargins expectedFrameMargins(QWidget& window)
{
    window.winId();
    const QWindow* handle = window.windowHandle();
    if (!handle)
        return {};
    if (const std::optional<QMargins> extents = x11FrameExtents(*handle))
        return *extents;
    return handle->frameMargins() * handle->devicePixelRatio();
}

namespace {

// The window's frame as it stands on screen, in device pixels.
QRect deviceFrameOf(QWidget& window)
{
    const QScreen* screen = window.screen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    const QRect logical = window.geometry();
    const QRect device(deviceCoordinate(logical.x(), origin.x(), ratio),
                       deviceCoordinate(logical.y(), origin.y(), ratio), qRound(logical.width() * ratio),
                       qRound(logical.height() * ratio));
    return device.marginsAdded(expectedFrameMargins(window));
}

// The screen that holds the largest part of `area` (logical pixels), or the nearest one when
// none holds any of it.
QScreen* screenHoldingMostOf(const QRect& area)
{
    QScreen* best = nullptr;
    qint64 bestShare = 0;
    qint64 bestDistance = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry() & area;
        const qint64 share = qint64(common.width()) * common.height();
        const qint64 distance = (screen->geometry().center() - area.center()).manhattanLength();
        if (!best || share > bestShare || (share == 0 && bestShare == 0 && distance < bestDistance)) {
            best = screen;
            bestShare = share;
            bestDistance = distance;
        }
    }
    return best;
}

void placeOnOwner(QDialog& dialog)
{
    QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    QScreen* screen = owner ? screenHoldingMostOf(owner->frameGeometry()) : nullptr;
    if (!screen)
        return;
    const QMargins frame = expectedFrameMargins(dialog);
    dialog.setGeometry(centredOver(deviceFrameOf(*owner), dialog.size(), frame, workingAreaOf(*screen)));
}

// Qt centres a dialog on its parent only until it has been moved, and guesses its frame from
// other windows' frames; this places it again as it is shown, before it appears on screen, and
// once moved Qt leaves it there.
class OwnerPlacement : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            placeOnOwner(*static_cast<QDialog*>(watched));
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void placeOnOwnerWhenShown(QDialog& dialog)
{
    dialog.installEventFilter(new OwnerPlacement(&dialog));
}

} // namespace folvane
