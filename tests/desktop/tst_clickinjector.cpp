// The click injector: pending injections and their expiry (on a fake clock and a counting
// backend), the run-time choice of backend, and Qt's own delivery of the click to the
// window under the pointer. The XTest path is exercised by the end-to-end test under Xvfb,
// which counts the clicks the X server sees (tests/e2e/e2e_atspi.py).

#include "desktop/clickinjector.h"

#include "../support/countingclickbackend.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

using namespace talviren;
using namespace std::chrono_literals;

namespace {

ClickInjector::Clock::time_point fakeNow;

void advance(std::chrono::milliseconds elapsed) {
    fakeNow += elapsed;
}

struct SeenMouseEvent {
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    QPoint position;
};

// Records the mouse events it gets.
class Recorder : public QWidget {
public:
    using QWidget::QWidget;
    QList<SeenMouseEvent> seen;

protected:
    void mousePressEvent(QMouseEvent* e) override { record(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { record(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { record(e); }

private:
    void record(QMouseEvent* e) {
        seen.append({e->type(), e->button(), e->buttons(), e->position().toPoint()});
    }
};

// Answers every press of the user's with one injected click, as the result charts do.
class ClickAnswering : public QWidget {
public:
    ClickAnswering(ClickInjector& injector, QWidget* parent)
        : QWidget(parent), injector_(injector) {}
    int userPresses = 0;
    int injectedPresses = 0;

protected:
    void mousePressEvent(QMouseEvent* e) override { answer(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { answer(e); }

private:
    void answer(QMouseEvent* e) {
        if (injector_.consumeInjectedPress(e->button())) {
            ++injectedPresses;
            return;
        }
        ++userPresses;
        injector_.injectClick();
    }

    ClickInjector& injector_;
};

// Lets posted events run for a while, so that a click set off by another would arrive.
void settle() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestClickInjector : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void injectionPendingUntilConsumed();
    void onlyALeftPressIsOurs_data();
    void onlyALeftPressIsOurs();
    void pendingInjectionExpires_data();
    void pendingInjectionExpires();
    void eachInjectionExpiresOnItsOwn();
    void failedInjectionLeavesNothingPending();
    void backendChosenAtRunTime();

    void qtBackendClicksTheWindowUnderThePointer();
    void qtBackendWithoutAWindowUnderThePointer();
    void injectedPressSetsOffNoFurtherInjection_data();
    void injectedPressSetsOffNoFurtherInjection();
    void clickOnABlockedWindowExpiresUnused();

private:
    int clicks_ = 0;
    std::unique_ptr<ClickInjector> injector_;
};

void TestClickInjector::init() {
    clicks_ = 0;
    fakeNow = ClickInjector::Clock::time_point() + 1h;
    injector_ = std::make_unique<ClickInjector>();
    injector_->setClockForTesting([] { return fakeNow; });
    injector_->setBackendForTesting(std::make_unique<CountingClickBackend>(&clicks_));
}

void TestClickInjector::cleanup() {
    injector_.reset();
}

void TestClickInjector::injectionPendingUntilConsumed() {
    ClickInjector& injector = *injector_;
    QCOMPARE(injector.pendingCount(), 0);
    QVERIFY(!injector.consumeInjectedPress()); // a press of the user's

    QVERIFY(injector.injectClick());
    QCOMPARE(clicks_, 1);
    QCOMPARE(injector.pendingCount(), 1);
    QVERIFY(injector.consumeInjectedPress()); // ours
    QCOMPARE(injector.pendingCount(), 0);
    QVERIFY(!injector.consumeInjectedPress()); // the user's again

    QVERIFY(injector.injectClick());
    QVERIFY(injector.injectClick());
    QCOMPARE(clicks_, 3);
    QCOMPARE(injector.pendingCount(), 2);
    QVERIFY(injector.consumeInjectedPress());
    QVERIFY(injector.consumeInjectedPress());
    QVERIFY(!injector.consumeInjectedPress());
}

void TestClickInjector::onlyALeftPressIsOurs_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
    QTest::newRow("back") << Qt::BackButton;
}

void TestClickInjector::onlyALeftPressIsOurs() {
    QFETCH(Qt::MouseButton, button);
    ClickInjector& injector = *injector_;
    QVERIFY(injector.injectClick());
    QVERIFY(!injector.consumeInjectedPress(button));
    QCOMPARE(injector.pendingCount(), 1);
    QVERIFY(injector.consumeInjectedPress(Qt::LeftButton));
}

void TestClickInjector::pendingInjectionExpires_data() {
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<bool>("ours");
    QTest::newRow("at once") << 0 << true;
    QTest::newRow("just before the expiry") << 499 << true;
    QTest::newRow("at the expiry") << 500 << false;
    QTest::newRow("long after") << 60000 << false;
}

void TestClickInjector::pendingInjectionExpires() {
    QFETCH(int, elapsedMs);
    QFETCH(bool, ours);
    ClickInjector& injector = *injector_;
    injector.setExpiry(500ms);
    QVERIFY(injector.injectClick());
    advance(std::chrono::milliseconds(elapsedMs));
    QCOMPARE(injector.pendingCount(), ours ? 1 : 0);
    // An injection that landed elsewhere does not swallow the user's later press.
    QCOMPARE(injector.consumeInjectedPress(), ours);
    QCOMPARE(injector.pendingCount(), 0);
}

void TestClickInjector::eachInjectionExpiresOnItsOwn() {
    ClickInjector& injector = *injector_;
    injector.setExpiry(500ms);
    QVERIFY(injector.injectClick()); // due at 500 ms
    advance(300ms);
    QVERIFY(injector.injectClick()); // due at 800 ms
    advance(300ms);                  // 600 ms: the first has expired
    QCOMPARE(injector.pendingCount(), 1);
    QVERIFY(injector.consumeInjectedPress());
    QVERIFY(!injector.consumeInjectedPress());

    // A longer expiry keeps them longer.
    injector.setExpiry(2s);
    QVERIFY(injector.injectClick());
    advance(1500ms);
    QVERIFY(injector.consumeInjectedPress());
}

void TestClickInjector::failedInjectionLeavesNothingPending() {
    injector_->setBackendForTesting(std::make_unique<CountingClickBackend>(&clicks_, false));
    ClickInjector& injector = *injector_;
    QVERIFY(!injector.injectClick());
    QCOMPARE(clicks_, 1);
    QCOMPARE(injector.pendingCount(), 0);
    QVERIFY(!injector.consumeInjectedPress());
}

void TestClickInjector::backendChosenAtRunTime() {
    QCOMPARE(injector_->backendName(), QString("counting"));
    // Installing a backend hands back the previous one.
    std::unique_ptr<ClickBackend> previous = injector_->setBackendForTesting(nullptr);
    QVERIFY(previous);
    QCOMPARE(previous->name(), QString("counting"));
    // Without one installed, the platform decides: XTest only on X11 (xcb), SendInput only
    // on Windows' own platform (under offscreen it would click whatever the desktop shows).
    const QString platform = QGuiApplication::platformName();
    QString expected = QStringLiteral("qt");
    if (platform == QLatin1String("xcb") && ClickInjector::createXTestBackend())
        expected = QStringLiteral("xtest");
#ifdef Q_OS_WIN
    if (platform == QLatin1String("windows"))
        expected = QStringLiteral("sendinput");
#endif
    QCOMPARE(injector_->backendName(), expected);
    if (platform != QLatin1String("xcb"))
        QVERIFY(!ClickInjector::createXTestBackend());
    if (expected == QLatin1String("sendinput"))
        QCOMPARE(ClickInjector::createSendInputBackend()->name(), expected);
    else
        QVERIFY(!ClickInjector::createSendInputBackend());
}

void TestClickInjector::qtBackendClicksTheWindowUnderThePointer() {
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto* recorder = new Recorder(&window);
    recorder->setGeometry(40, 30, 120, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QPoint pointer = recorder->mapToGlobal(QPoint(7, 9));
    QCursor::setPos(pointer);
    QCOMPARE(QCursor::pos(), pointer);

    const std::unique_ptr<ClickBackend> backend = ClickInjector::createQtBackend();
    QCOMPARE(backend->name(), QString("qt"));
    QVERIFY(backend->injectLeftClick());
    // Queued, as a real injection: it arrives once the caller is back in the event loop.
    QVERIFY(recorder->seen.isEmpty());
    QTRY_COMPARE(recorder->seen.size(), 2);
    QCOMPARE(recorder->seen.at(0).type, QEvent::MouseButtonPress);
    QCOMPARE(recorder->seen.at(0).button, Qt::LeftButton);
    QCOMPARE(recorder->seen.at(0).buttons, Qt::MouseButtons(Qt::LeftButton));
    QCOMPARE(recorder->seen.at(0).position, QPoint(7, 9));
    QCOMPARE(recorder->seen.at(1).type, QEvent::MouseButtonRelease);
    QCOMPARE(recorder->seen.at(1).button, Qt::LeftButton);
    QCOMPARE(recorder->seen.at(1).buttons, Qt::MouseButtons(Qt::NoButton));
    QCOMPARE(recorder->seen.at(1).position, QPoint(7, 9));
    // The pointer has not moved.
    QCOMPARE(QCursor::pos(), pointer);
}

void TestClickInjector::qtBackendWithoutAWindowUnderThePointer() {
    QWidget window;
    window.setGeometry(100, 100, 100, 100);
    auto* recorder = new Recorder(&window);
    recorder->setGeometry(0, 0, 100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCursor::setPos(QPoint(500, 400));

    const std::unique_ptr<ClickBackend> backend = ClickInjector::createQtBackend();
    QVERIFY(!backend->injectLeftClick());
    settle();
    QVERIFY(recorder->seen.isEmpty());
}

void TestClickInjector::injectedPressSetsOffNoFurtherInjection_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("userPresses");
    QTest::newRow("left click") << Qt::LeftButton << false << 1;
    QTest::newRow("right click") << Qt::RightButton << false << 1;
    QTest::newRow("middle click") << Qt::MiddleButton << false << 1;
    QTest::newRow("left double click") << Qt::LeftButton << true << 2;
}

void TestClickInjector::injectedPressSetsOffNoFurtherInjection() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, doubleClick);
    QFETCH(int, userPresses);
    injector_->setBackendForTesting(ClickInjector::createQtBackend());
    QWidget window;
    window.setGeometry(100, 100, 300, 300);
    auto* chart = new ClickAnswering(*injector_, &window);
    chart->setGeometry(20, 20, 200, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint local(100, 100);
    QCursor::setPos(chart->mapToGlobal(local));

    const QPoint inWindow = chart->mapTo(&window, local);
    if (doubleClick)
        QTest::mouseDClick(window.windowHandle(), button, Qt::NoModifier, inWindow);
    else
        QTest::mouseClick(window.windowHandle(), button, Qt::NoModifier, inWindow);
    QTRY_COMPARE(chart->injectedPresses, userPresses);
    settle();
    // One injected click per press of the user's, and none set off by an injected one.
    QCOMPARE(chart->userPresses, userPresses);
    QCOMPARE(chart->injectedPresses, userPresses);
    QCOMPARE(injector_->pendingCount(), 0);
}

void TestClickInjector::clickOnABlockedWindowExpiresUnused() {
    injector_->setBackendForTesting(ClickInjector::createQtBackend());
    QWidget window;
    window.setGeometry(100, 100, 300, 300);
    auto* chart = new ClickAnswering(*injector_, &window);
    chart->setGeometry(0, 0, 300, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCursor::setPos(chart->mapToGlobal(QPoint(150, 150)));

    // A modal box opened meanwhile, elsewhere on the screen: the injected click reaches
    // the blocked window but not its widget.
    QDialog box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setGeometry(500, 100, 100, 100);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(injector_->injectClick());
    settle();
    QCOMPARE(chart->injectedPresses, 0);
    QCOMPARE(injector_->pendingCount(), 1);
    box.close();

    // Once it has expired, the user's next press is the user's.
    advance(ClickInjector::defaultExpiry);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    QTRY_COMPARE(chart->injectedPresses, 1);
    QCOMPARE(chart->userPresses, 1);
}

QTEST_MAIN(TestClickInjector)
#include "tst_clickinjector.moc"
