#pragma once
// Centring a top-level window on the screen, as the program's windows and boxes are placed
// when they are shown.

class QWidget;

namespace talviren {

// Centres a top-level widget on the screen it is on (the primary screen by default). On
// Wayland, where only the compositor places windows, it leaves the window where it is.
void centreOnScreen(QWidget* window);

} // namespace talviren
