#pragma once
// Centring a top-level window on the screen, as the program's windows and boxes are placed
// when they are shown.

class QWidget;

namespace talviren {

// Centres a top-level widget in the available area of the screen it is on (the primary
// screen by default), on each axis apart. On an axis where the window is larger than that
// area (the main window on a small screen scaled 2 x, say), it starts at the area's left or
// top edge instead, so its header, its left side and its buttons stay on the screen and
// only its right or bottom end runs off. On Wayland, where only the compositor places
// windows, it leaves the window where it is.
void centreOnScreen(QWidget* window);

} // namespace talviren
