// Mouse events in this test go through the window, as a real pointer's do: Qt then makes
// the double-click sequence and the context-menu event itself.
#define QTEST_QPA_MOUSE_HANDLING

#include "widgets/imagebutton.h"

#include "../support/recordingwindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using talviren::ImageButton;

namespace {

// One step of a mouse sequence, at a point inside or outside the button.
struct Step {
    enum Action { Press, Release, Click, DoubleClick, Move } action;
    // Unused for Move, which passes on a position alone; the rows put Qt::NoButton there.
    Qt::MouseButton button;
    bool inside;
};

} // namespace

// Declares the list as a metatype so that the data table can carry it as a column. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(QList<Step>)

class TestImageButton : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void clicks_data();
    void clicks();
    void rightClickAsksTheWindow();
    void contextMenuRequestGoesToTheWindow();
    void neverTakesTheFocus();
    void handPointer();
    void noHoverOrPressedLook();
    void accessibleAsPushButton();

private:
    // In window coordinates: geometry() is relative to the parent, and the button is a direct
    // child of the window.
    QPoint insidePoint() const { return button_->geometry().center(); }
    // (195, 115) in the 200 by 120 window, clear of the line edit, which ends at (179, 41). The
    // rows rely on this point missing the button too.
    QPoint outsidePoint() const { return QPoint(window_->width() - 5, window_->height() - 5); }
    void play(const QList<Step>& steps);

    QTemporaryDir dir_;
    QString svg_;
    // Parent and so owner of the button and the line edit. All three pointers are good only from
    // init() to cleanup().
    RecordingWindow* window_ = nullptr;
    ImageButton* button_ = nullptr;
    QLineEdit* edit_ = nullptr;
};

void TestImageButton::initTestCase() {
    QVERIFY(dir_.isValid());
    svg_ = dir_.filePath(QStringLiteral("disc.svg"));
    QFile file(svg_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'>"
               "<circle cx='24' cy='24' r='22' fill='#808080'/></svg>");
}

// Runs before each test function and each data row, so no click count or focus carries over from
// one to the next.
void TestImageButton::init() {
    window_ = new RecordingWindow;
    window_->resize(200, 120);
    button_ = new ImageButton(svg_, window_);
    button_->move(20, 20);
    // Gives the focus somewhere to be, so that neverTakesTheFocus() can see whether a click moves
    // it.
    edit_ = new QLineEdit(window_);
    edit_->setGeometry(100, 20, 80, 22);
    window_->show();
    // play() needs a native window to aim at, and windowHandle() has none to give before the
    // window is created by showing it.
    QVERIFY(QTest::qWaitForWindowExposed(window_));
}

void TestImageButton::cleanup() {
    delete window_;
    window_ = nullptr;
}

// Aims at the window and not at the button, so Qt itself picks the receiver. It also keeps sending
// moves and the release to the widget that took the press, which the rows with a release outside
// depend on.
void TestImageButton::play(const QList<Step>& steps) {
    QWindow* window = window_->windowHandle();
    for (const Step& step : steps) {
        const QPoint at = step.inside ? insidePoint() : outsidePoint();
        switch (step.action) {
        case Step::Press:
            QTest::mousePress(window, step.button, {}, at);
            break;
        case Step::Release:
            QTest::mouseRelease(window, step.button, {}, at);
            break;
        case Step::Click:
            QTest::mouseClick(window, step.button, {}, at);
            break;
        case Step::DoubleClick:
            QTest::mouseDClick(window, step.button, {}, at);
            break;
        case Step::Move:
            QTest::mouseMove(window, at);
            break;
        }
    }
}

void TestImageButton::clicks_data() {
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<int>("expectedClicks");

    // Rows give the steps and the number of clicked() signals they must produce. Two separate
    // clicks count twice, unlike the double click further down.
    QTest::newRow("left click") << QList<Step>{{Step::Click, Qt::LeftButton, true}} << 1;
    QTest::newRow("two clicks") << QList<Step>{{Step::Click, Qt::LeftButton, true},
                                               {Step::Click, Qt::LeftButton, true}}
                                << 2;
    // A double click brings two presses and two releases, yet it may emit clicked() once only.
    QTest::newRow("double click acts once")
        << QList<Step>{{Step::DoubleClick, Qt::LeftButton, true}} << 1;
    // The button still receives this release because it took the press, so it has to compare the
    // position with its own area.
    QTest::newRow("released outside")
        << QList<Step>{{Step::Press, Qt::LeftButton, true}, {Step::Release, Qt::LeftButton, false}}
        << 0;
    // Where the pointer is at the release decides; having left the button in between does not
    // cancel the click.
    QTest::newRow("out and back in before release")
        << QList<Step>{{Step::Press, Qt::LeftButton, true},
                       {Step::Move, Qt::NoButton, false},
                       {Step::Move, Qt::NoButton, true},
                       {Step::Release, Qt::LeftButton, true}}
        << 1;
    // The press lands on the window, which then keeps the mouse until the release. A release over
    // the button without a press of its own is no click.
    QTest::newRow("pressed outside, released over it")
        << QList<Step>{{Step::Press, Qt::LeftButton, false},
                       {Step::Move, Qt::NoButton, true},
                       {Step::Release, Qt::LeftButton, true}}
        << 0;
    QTest::newRow("right click") << QList<Step>{{Step::Click, Qt::RightButton, true}} << 0;
    QTest::newRow("right double click")
        << QList<Step>{{Step::DoubleClick, Qt::RightButton, true}} << 0;
    QTest::newRow("middle click") << QList<Step>{{Step::Click, Qt::MiddleButton, true}} << 0;
}

void TestImageButton::clicks() {
    QFETCH(QList<Step>, steps);
    QFETCH(int, expectedClicks);
    QSignalSpy spy(button_, &ImageButton::clicked);
    play(steps);
    QCOMPARE(spy.count(), expectedClicks);
}

void TestImageButton::rightClickAsksTheWindow() {
    QSignalSpy spy(button_, &ImageButton::clicked);
    // One simulated click has to give the window both the press and a context-menu request, each
    // exactly once, without the button emitting clicked().
    QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {}, insidePoint());
    QCOMPARE(window_->contextMenuRequests, 1);
    QCOMPARE(window_->presses, QList<Qt::MouseButton>{Qt::RightButton});
    QCOMPARE(spy.count(), 0);
}

void TestImageButton::contextMenuRequestGoesToTheWindow() {
    // The keyboard's menu key makes a context-menu request with no mouse press at all.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              button_->mapToGlobal(QPoint(5, 5)));
    // Arrives at the window only if the button leaves the event ignored, as QApplication then
    // hands it to the parent.
    QApplication::sendEvent(button_, &request);
    QCOMPARE(window_->contextMenuRequests, 1);
}

void TestImageButton::neverTakesTheFocus() {
    QCOMPARE(button_->focusPolicy(), Qt::NoFocus);
    // hasFocus() holds only in the active window, so activation comes before setFocus().
    window_->activateWindow();
    edit_->setFocus();
    QVERIFY(edit_->hasFocus());
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, insidePoint());
    QVERIFY(edit_->hasFocus());
    QVERIFY(!button_->hasFocus());
    // Tab goes round without ever stopping on the button.
    for (int i = 0; i < 3; ++i) {
        // init() puts two child widgets in the window, so three Tabs are more than one round of
        // them.
        QTest::keyClick(window_->windowHandle(), Qt::Key_Tab);
        QVERIFY(!button_->hasFocus());
    }
}

void TestImageButton::handPointer() {
    QCOMPARE(button_->cursor().shape(), Qt::PointingHandCursor);
}

void TestImageButton::noHoverOrPressedLook() {
    const QImage idle = button_->grab().toImage();
    // (24, 24) is the middle of the grey disc, #808080 or 128 in each channel. This proves the
    // picture was drawn, as comparing blank images below would prove nothing.
    QCOMPARE(idle.pixelColor(24, 24), QColor(128, 128, 128));

    QWindow* window = window_->windowHandle();
    const QPointF local(24, 24);
    // The enter event is sent by hand and a move through the window follows, so both signs of a
    // pointer over the button are covered.
    QEnterEvent enter(local, local, button_->mapToGlobal(local));
    QApplication::sendEvent(button_, &enter);
    QTest::mouseMove(window, insidePoint());
    QCOMPARE(button_->grab().toImage(), idle);

    QTest::mousePress(window, Qt::LeftButton, {}, insidePoint());
    // Grabbed while the left button is still down, the moment at which a pressed look would show.
    QCOMPARE(button_->grab().toImage(), idle);
    QTest::mouseRelease(window, Qt::LeftButton, {}, insidePoint());
    QCOMPARE(button_->grab().toImage(), idle);
}

void TestImageButton::accessibleAsPushButton() {
    button_->setAccessibleName(QStringLiteral("Calculer"));
    // Qt's accessibility cache owns this interface, so the test must not delete it.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button_);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Button);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Calculer"));
    QVERIFY(!face->state().focusable);

    QAccessibleActionInterface* actions = face->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    QSignalSpy spy(button_, &ImageButton::clicked);
    // Assistive tools press the button this way, with no mouse event; it has to end in the same
    // single clicked() signal.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestImageButton)
#include "tst_imagebutton.moc"
