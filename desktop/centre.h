#pragma once
// Centring a top-level window on the screen, as the program's windows and boxes are placed
// when they are shown.
//
// A window is best placed before its native window exists, from its setVisible() before the
// base class's (the show event comes after the native window is made). On X11 a move of a
// native window not yet mapped comes back as a configure notice, and Qt reads the window's
// place on the screen only when it handles that notice. Handled after a window manager has
// taken the window into its frame but before it has put the frame in place, the reading
// gives where the frame stood then (the screen's top-left corner under openbox), and for a
// borderless window no later notice corrects it: the window shows centred while Qt
// believes it at (0, 0), and opens its popups and tells a screen reader its places from
// there. A native window made at its place brings no such notice. The boxes, whose size
// their show event settles, are placed there: the window manager frames them, and the
// notice of its frame's move puts Qt right.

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
