// The watch for a native window destroyed from outside: which X server notices count, and
// that a watched window's notice is told once.

#include "desktop/nativewindowwatch.h"

#include <QAbstractEventDispatcher>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <cstdint>

using talviren::NativeWindowWatch;

namespace {

// The 32 bytes of an X event as libxcb hands it over.
struct XEvent {
    // The members sit at their natural alignment, so there is no padding: 1 + 1 + 2 + 4 + 4 + 20 =
    // 32 bytes, with the window id at offset 8.
    std::uint8_t responseType = 0;
    std::uint8_t pad0 = 0;
    std::uint16_t sequence = 0;
    std::uint32_t event = 0;
    std::uint32_t window = 0;
    std::uint8_t rest[20] = {};
};

// Puts the same id in both `event` and `window`, as the server does when the notice was selected
// on the destroyed window itself.
XEvent notice(std::uint8_t type, std::uint32_t window) {
    XEvent e;
    e.responseType = type;
    e.event = window;
    e.window = window;
    return e;
}

} // namespace

class TestNativeWindowWatch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whichNoticesCount_data() {
        QTest::addColumn<QByteArray>("eventType");
        QTest::addColumn<int>("type");
        QTest::addColumn<uint>("window");
        QTest::addColumn<bool>("counts");
        const QByteArray xcb("xcb_generic_event_t");
        QTest::newRow("destroy notify") << xcb << 17 << 0x400007u << true;
        // X sets the top bit of the type for an event passed on with SendEvent: 17 | 0x80 is 145,
        // which must still count as 17.
        QTest::newRow("sent by a client") << xcb << (17 | 0x80) << 0x400007u << true;
        QTest::newRow("another window") << xcb << 17 << 0x400009u << false;
        QTest::newRow("unmap notify") << xcb << 18 << 0x400007u << false;
        // Same bytes as the first row, so only the event type's name can rule it out.
        QTest::newRow("not X11") << QByteArray("windows_generic_MSG") << 17 << 0x400007u << false;
    }
    void whichNoticesCount() {
        QFETCH(QByteArray, eventType);
        QFETCH(int, type);
        QFETCH(uint, window);
        QFETCH(bool, counts);
        const XEvent e = notice(static_cast<std::uint8_t>(type), window);
        QCOMPARE(NativeWindowWatch::isDestroyNotify(eventType, &e, 0x400007u), counts);
    }

    // With id 0 on both sides a plain comparison would match, so zero has to be refused by itself;
    // a null message must be refused even for a nonzero id.
    void noWindowNeverCounts() {
        const XEvent e = notice(17, 0);
        QVERIFY(!NativeWindowWatch::isDestroyNotify("xcb_generic_event_t", &e, 0));
        QVERIFY(!NativeWindowWatch::isDestroyNotify("xcb_generic_event_t", nullptr, 7));
    }

    // A watched window's own notice, passed through the application's native filters.
    void toldOnce() {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The id stays 0 until the native window exists, hence the show and the wait before the
        // watch is made.
        QVERIFY(window.internalWinId() != 0);
        auto* watch = new NativeWindowWatch(&window);
        QSignalSpy told(watch, &NativeWindowWatch::destroyedFromOutside);
        const XEvent e = notice(17, static_cast<std::uint32_t>(window.internalWinId()));
        qintptr result = 0;
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        QVERIFY(dispatcher);
        // False means that the watch did not swallow the notice. Only the filters see it; the real
        // window stays alive.
        QVERIFY(!dispatcher->filterNativeEvent("xcb_generic_event_t", const_cast<XEvent*>(&e),
                                               &result));
        // The same notice again: the count must stay at 1.
        dispatcher->filterNativeEvent("xcb_generic_event_t", const_cast<XEvent*>(&e), &result);
        QCOMPARE(told.count(), 1);
    }
};

QTEST_MAIN(TestNativeWindowWatch)
#include "tst_nativewindowwatch.moc"
