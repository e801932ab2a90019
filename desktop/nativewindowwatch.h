#pragma once
// Tells when a window's native window is destroyed by someone else, which Qt does not
// report: on X11 another client's XDestroyWindow (`xdotool windowclose`, say) makes the
// window vanish while the program goes on with nothing left to reach or end it. The watch
// reads the X server's DestroyNotify for the window as it stands; a native window Qt
// destroys itself no longer is the window's, so it never counts. On other platforms, where
// no other program can destroy our windows, it never fires. On Wayland no client can
// destroy another's surface: only the compositor ends a window, and it asks first
// (xdg_toplevel's close), which Qt delivers as an ordinary close event, so the window
// closes and the program ends as for any close request from outside; nothing is left for
// the watch to see there.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

class QWidget;

namespace talviren {

class NativeWindowWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Watches window's native window from now on; owned by window.
    explicit NativeWindowWatch(QWidget* window);
    ~NativeWindowWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // True when the event is the X server's notice that the native window numbered window
    // was destroyed; exposed for tests.
    static bool isDestroyNotify(const QByteArray& eventType, const void* message, quintptr window);

Q_SIGNALS:
    // The window's native window is gone; emitted once.
    void destroyedFromOutside();

private:
    QPointer<QWidget> window_;
    bool fired_ = false;
};

} // namespace talviren
