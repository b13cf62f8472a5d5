/*
 * Finds the frame the window manager draws round an X11 window. x11FrameExtents first reads
 * _NET_FRAME_EXTENTS from the window. When that property is absent, askManagerForFrameExtents
 * checks that the root's _NET_SUPPORTED list names _NET_REQUEST_FRAME_EXTENTS, sends that request
 * to the root, and polls the property for up to 250 ms. If nothing answers, the margins are all
 * zero.
 */
#include "FrameExtents.h"
#include "XcbReplies.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace folvane {
namespace {

// A manager that takes the request answers at once; one that has gone away must not hold up the start.
constexpr int kAnswerTimeMs = 250;

// True only when the root's _NET_SUPPORTED list, read as at most 4096 32-bit atoms, names the
// request; a list of another type or format counts as no support.
bool managerTakesRequest(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t request)
{
    const xcb_atom_t supported = internedAtom(connection, "_NET_SUPPORTED");
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so 40 bytes give 10 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, request) != atoms + count;
}

// _NET_FRAME_EXTENTS is left, right, top, bottom, in the server's pixels.
bool readFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents,
                      std::array<std::uint32_t, 4>& into)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // A property of another type, or with other than four values, counts as absent, so the caller
    // asks the manager instead.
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
    // Without a geometry reply there is no root to send to; the all-zero answer then stands for no
    // frame.
    if (!geometry || request == XCB_ATOM_NONE || !managerTakesRequest(connection, geometry->root, request))
        return answer;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    // Sent to the root with the substructure masks, as EWMH messages to the manager are, so a
    // manager selecting either one receives it.
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // Qt's own event thread takes the property's notification, so the property itself is read.
    const QDeadlineTimer deadline(kAnswerTimeMs);
    // Polls about once a millisecond; on timeout, answer keeps its zeros, since it is filled only
    // by a complete read.
    while (!readFrameExtents(connection, window, extents, answer) && !deadline.hasExpired())
        QThread::msleep(1);
    return answer;
}

} // namespace

std::optional<QMargins> x11FrameExtents(const QWindow& handle)
{
    // This is null on any non-X11 platform, so the function returns nothing there.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const auto window = static_cast<xcb_window_t>(handle.winId());
    std::array<std::uint32_t, 4> extents{};
    if (!readFrameExtents(connection, window, internedAtom(connection, "_NET_FRAME_EXTENTS"), extents))
        extents = askManagerForFrameExtents(connection, window);
    // The property's order is left, right, top, bottom, while QMargins takes left, top, right,
    // bottom.
    const auto [left, right, top, bottom] = extents;
    return QMargins(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
}

} // namespace folvane
