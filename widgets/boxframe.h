#pragma once
// The frame of the program's boxes (the confirmation box, the default error box) where the
// window system leaves it to the program. On X11 and Windows the window manager frames a box
// as a dialog: its caption and one close button. On Wayland Qt draws every window's frame
// itself, and Debian's Qt draws a minimise and a maximise button on every frame, a dialog's
// too; a box minimised there comes back only when its main window is clicked, which is all
// the user sees of the program meanwhile. There the box is frameless instead and carries a
// frame of its own: a one-pixel border and a title bar with its caption and one close button
// (named "Fermer" for a screen reader), which closes the box as a window manager's does; a
// press elsewhere on the bar moves the box, through the compositor.

#include <QAbstractButton>

class QDialog;

namespace talviren {

// True where boxes carry a frame of their own: on Wayland.
bool boxesFrameThemselves();

// Gives box a frame of its own: frameless, no minimise or maximise hint, the border and
// the title bar. Call it before the box is first shown.
void frameBoxItself(QDialog* box);

// frameBoxItself() where boxesFrameThemselves(), nothing elsewhere.
void frameBox(QDialog* box);

// The title bar's close button, found in box; nullptr for a box framed by the system.
QAbstractButton* boxCloseButton(const QDialog* box);

} // namespace talviren
