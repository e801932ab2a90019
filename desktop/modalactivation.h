#pragma once
// The activation given back when a modal window closes. Where the system or a window
// manager does it (Windows, the X11 desktops), nothing changes. Where nothing does (X11
// without a window manager: a kiosk session, a bare X server), the window under a closed box
// or modal window stayed inactive: the keys still reached it, but its focus then moved
// without focus events, so a field left by Tab was never told and the birth date's check
// never came. Installed on the application, a ModalActivationReturn notes which window was
// active when a modal window is shown and, once that modal window is hidden and no window
// of the program is active, activates the noted one again if it is still shown.

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

namespace talviren {

class ModalActivationReturn : public QObject {
    Q_OBJECT
public:
    // Watches every window of the application; parented to `parent` (the application, say).
    explicit ModalActivationReturn(QObject* parent = nullptr);
    ~ModalActivationReturn() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void giveBack(QPointer<QWidget> window);

    // The window that was active when each modal window was shown.
    QHash<QWidget*, QPointer<QWidget>> activeBefore_;
};

} // namespace talviren
