#include "desktop/nativewindowwatch.h"

#include <QCoreApplication>
#include <QWidget>

#include <cstdint>
#include <cstring>

namespace talviren {
namespace {

// The X11 protocol's DestroyNotify as libxcb hands it over (xcb_destroy_notify_event_t),
// spelled out so the watch needs no X headers.
struct DestroyNotify {
    std::uint8_t responseType;
    std::uint8_t pad0;
    std::uint16_t sequence;
    std::uint32_t event;
    std::uint32_t window;
};
constexpr std::uint8_t kDestroyNotify = 17;
constexpr std::uint8_t kSentEventBit = 0x80;

} // namespace

NativeWindowWatch::NativeWindowWatch(QWidget* window) : QObject(window), window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

NativeWindowWatch::~NativeWindowWatch() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool NativeWindowWatch::isDestroyNotify(const QByteArray& eventType, const void* message,
                                        quintptr window) {
    if (eventType != "xcb_generic_event_t" || !message || window == 0)
        return false;
    DestroyNotify notice;
    std::memcpy(&notice, message, sizeof notice);
    return (notice.responseType & ~kSentEventBit) == kDestroyNotify && notice.window == window;
}

bool NativeWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (fired_ || !window_)
        return false;
    // internalWinId(): the native window as it stands now, without creating one.
    if (isDestroyNotify(eventType, message, window_->internalWinId())) {
        fired_ = true;
        Q_EMIT destroyedFromOutside();
    }
    return false;
}

} // namespace talviren
