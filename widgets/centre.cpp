/*
 * Moves a window so that its frame, title bar included, is centred in the screen's available area;
 * without a screen, nothing happens.
 */
#include "widgets/centre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace talviren {

void centreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace talviren
