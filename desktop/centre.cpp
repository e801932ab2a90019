#include "desktop/centre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace talviren {

void centreOnScreen(QWidget* window) {
    // Wayland gives a client no say in where its windows go: the compositor places them
    // (desktops centre dialogs over their parent or place windows by their own rules).
    // Moving the window there would only make Qt believe in a place the window is not at.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    if (frame.width() > area.width())
        frame.moveLeft(area.left());
    if (frame.height() > area.height())
        frame.moveTop(area.top());
    window->move(frame.topLeft());
}

} // namespace talviren
