#include "desktop/modalactivation.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace talviren {

ModalActivationReturn::ModalActivationReturn(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

ModalActivationReturn::~ModalActivationReturn() = default;

bool ModalActivationReturn::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The program's own showing and hiding, not the window system's (a window mapped or
    // minimised).
    if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous() ||
        !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !window->isModal())
        return false;
    if (type == QEvent::Show) {
        // Shown, not yet active: the active window is still the one beneath.
        QWidget* active = QApplication::activeWindow();
        if (active != window)
            activeBefore_.insert(window, active);
    } else if (const auto noted = activeBefore_.take(window)) {
        // The system decides the activation once the window is gone: look after that.
        QTimer::singleShot(0, this, [this, noted] { giveBack(noted); });
    }
    return false;
}

void ModalActivationReturn::giveBack(QPointer<QWidget> window) {
    if (window && window->isVisible() && !QApplication::activeWindow())
        window->activateWindow();
}

} // namespace talviren
