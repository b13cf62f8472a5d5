#include "TaskbarHint.h"
#include "XcbReplies.h"

#include <QGuiApplication>
#include <QWidget>

namespace folvane {

void keepOffTaskbar(const QWidget& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    const WId id = window.internalWinId();
    if (!connection || !id)
        return;
    const xcb_atom_t state = internedAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internedAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    // Before the first mapping the state is ours to write; Qt keeps what it finds when it maps.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(id), state, XCB_ATOM_ATOM, 32, 1,
                        &skipTaskbar);
    xcb_flush(connection);
}

} // namespace folvane
