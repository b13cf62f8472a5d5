#pragma once

class QWidget;

namespace folvane {

// Asks the desktop to give this window no taskbar button. Call it once the window's native
// window exists and before it is first mapped; where the desktop is no X11 one it does nothing.
void keepOffTaskbar(const QWidget& window);

} // namespace folvane
