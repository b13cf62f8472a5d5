#include "WindowPlacement.h"
#include "XcbReplies.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace folvane {
namespace {

// A manager that takes the request answers at once; one that has gone away must not hold up the start.
constexpr int kAnswerTimeMs = 250;

bool managerTakesRequest(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t request)
{
    const xcb_atom_t supported = internedAtom(connection, "_NET_SUPPORTED");
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, request) != atoms + count;
}

// _NET_FRAME_EXTENTS is left, right, top, bottom, in the server's pixels.
bool readFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents,
                      std::array<std::uint32_t, 4>& into)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 || reply->value_len != 4)
        return false;
    std::memcpy(into.data(), xcb_get_property_value(reply.get()), sizeof(std::uint32_t) * into.size());
    return true;
}

std::array<std::uint32_t, 4> askManagerForFrameExtents(xcb_connection_t* connection, xcb_window_t window)
{
    const auto geometry =
        owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const xcb_atom_t request = internedAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = internedAtom(connection, "_NET_FRAME_EXTENTS");
    std::array<std::uint32_t, 4> answer{};
    if (!geometry || request == XCB_ATOM_NONE || !managerTakesRequest(connection, geometry->root, request))
        return answer;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // Qt's own event thread takes the property's notification, so the property itself is read.
    const QDeadlineTimer deadline(kAnswerTimeMs);
    while (!readFrameExtents(connection, window, extents, answer) && !deadline.hasExpired())
        QThread::msleep(1);
    return answer;
}

// What the window manager puts round the window on X11: what it has set already, else its
// answer to the request; nothing when there is no X11 or no answer.
std::optional<QMargins> x11FrameExtents(const QWindow& handle)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const auto window = static_cast<xcb_window_t>(handle.winId());
    std::array<std::uint32_t, 4> extents{};
    if (!readFrameExtents(connection, window, internedAtom(connection, "_NET_FRAME_EXTENTS"), extents))
        extents = askManagerForFrameExtents(connection, window);
    const auto [left, right, top, bottom] = extents;
    return QMargins(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
}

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
