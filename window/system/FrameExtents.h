#pragma once

#include <QMargins>

#include <optional>

class QWindow;

namespace folvane {

// What the window manager puts round the window on X11, in device pixels: what it has set on
// the window already, else its answer to _NET_REQUEST_FRAME_EXTENTS, waited for briefly; none
// when it gives none. Nothing when the platform is no X11 one.
std::optional<QMargins> x11FrameExtents(const QWindow& handle);

} // namespace folvane
