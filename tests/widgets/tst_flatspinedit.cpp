/*
 * Drives a FlatSpinEdit with synthetic mouse, key and timer events and checks the text, signals,
 * focus, accessibility and pixels that result. Most tests build a Sheet, which puts the field
 * between two line edits in a window, then press one of its arrow buttons and read the text back.
 * The left button's state lives in the global heldButtons, which press() and release() keep in
 * step with the events and which the field reads through a callback. Repeats are mostly raised by
 * hand with tick(), so the order is press(), then tick() while the press lasts, then release() or
 * another ending. Starting from 170, a repeat or a release over the button is worth one step.
 */
#include "widgets/displayonly.h"
#include "widgets/flatspinedit.h"

#include "../support/dragrecorder.h"
#include "../support/eventloop.h"
#include "../support/recordingwindow.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using talviren::FlatSpinEdit;

using EndPressFn = std::function<void(FlatSpinEdit*, QWidget*, QWidget*)>;
// The macro must stand at global scope and before the first addColumn() of this type, since QtTest
// stores test data by meta-type. That is why the alias sits outside the unnamed namespace.
Q_DECLARE_METATYPE(EndPressFn)

namespace {

// The mouse buttons the field sees held: QTest's presses on a widget leave the
// application's own record of them alone.
Qt::MouseButtons heldButtons;

// A text field, the height field, another text field: in this order for Tab. The height
// field's drags are recorded, and it sees the buttons of heldButtons held.
struct Sheet {
    // The members are built in this order: the three widgets take the window as parent, and the
    // field takes its drag starter from drags. The window owns the widgets, so the raw pointers
    // are not deleted here.
    RecordingWindow window;
    DragRecorder drags;
    // Qt's default tab chain follows the order in which children are created, so moving one of
    // these three declarations would change what neverTakesFocus() tests.
    QLineEdit* before = new QLineEdit(&window);
    // The callback reads heldButtons when the field asks, not when it is built, so a later press()
    // or release() shows at once.
    FlatSpinEdit* height = new FlatSpinEdit(&window, drags.starter(), [] { return heldButtons; });
    QLineEdit* after = new QLineEdit(&window);

    // The shared starting point: range 30 to 250, text 170, and a field of 105 by 20 pixels.
    // Expected values such as 171, and the coordinates in layoutAndLook(), follow from these
    // numbers.
    Sheet() {
        window.resize(200, 100);
        before->setGeometry(10, 10, 105, 19);
        height->setGeometry(10, 34, 105, 20);
        after->setGeometry(10, 60, 105, 19);
        height->setFieldColor(QColor(255, 248, 179));
        height->setRange(30, 250);
        height->setText(QStringLiteral("170"));
        height->setAccessibleName(QStringLiteral("Taille"));
    }
    // The result has to be checked by the caller: focus tests mean nothing in a window that did
    // not become active.
    bool show() { return window.showActive(); }
};

QWidget* button(FlatSpinEdit* spin, bool up) {
    return up ? spin->upButton() : spin->downButton();
}

void press(QWidget* w) {
    // The bit is set before the event goes out, so the field already sees the button held while it
    // handles the press.
    heldButtons |= Qt::LeftButton;
    QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
}
void release(QWidget* w, QPoint at) {
    // Cleared before the event, as the button is no longer down when a release arrives. The
    // position is in the coordinates of w and may lie outside it: the event still goes to w, as it
    // would to the widget that holds the mouse grab.
    heldButtons &= ~Qt::LeftButton;
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}
void moveTo(QWidget* w, QPoint at) {
    QTest::mouseMove(w, at);
}
// One tick of the repeat timer, without waiting for it.
void tick(FlatSpinEdit* spin) {
    // A failed QVERIFY returns from this helper only. The test is marked as failed, but its caller
    // runs on.
    QVERIFY(spin->repeatTimer()->isActive());
    // The signal is raised by name because QTimer keeps timeout for its own use. Timer and field
    // share a thread, so a direct slot has run by the time this returns and the caller can compare
    // the text straight away.
    QMetaObject::invokeMethod(spin->repeatTimer(), "timeout");
}

} // namespace

// QtTest pairs a slot with the _data slot of the same name and runs it once for each row. Widgets
// are local to a test, so heldButtons is the state that could leak from one run to the next.
class TestFlatSpinEdit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void value_data();
    void value();
    void clickSteps_data();
    void clickSteps();
    void doubleClickIsTwoClicks();
    void stepOnReleaseOnly_data();
    void stepOnReleaseOnly();
    void repeatTiming();
    void repeatOnlyUnderThePointer();
    void repeatWithRealTime();
    void holdEndsWithThePress_data();
    void holdEndsWithThePress();
    void changeSignals_data();
    void changeSignals();

    void neverTakesFocus();
    void textIsDisplayOnly();
    void rightClickShowsReadOnlyEditMenu_data();
    void rightClickShowsReadOnlyEditMenu();
    void accessibleAsOneSpinBox();

    void layoutAndLook();
};

void TestFlatSpinEdit::init() {
    // Runs before each row too. A test that fails between press() and release() returns early and
    // would otherwise leave the left button held for the next one.
    heldButtons = Qt::NoButton;
}

void TestFlatSpinEdit::cleanup() {
    // Also reached after a failed check, so a context menu left open by an early return does not
    // take the mouse and keys of the next test.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// A whole number is read as it stands, even outside the range: 300 stays 300 and -5 stays -5. Text
// that is no int gives the minimum, 30; that includes "12,5" and 99999999999, which is past what
// 32 bits hold.
void TestFlatSpinEdit::value_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("number") << QStringLiteral("170") << 170;
    QTest::newRow("above the range") << QStringLiteral("300") << 300;
    QTest::newRow("negative") << QStringLiteral("-5") << -5;
    QTest::newRow("empty") << QString() << 30;
    QTest::newRow("letters") << QStringLiteral("abc") << 30;
    QTest::newRow("decimal") << QStringLiteral("12,5") << 30;
    QTest::newRow("too large") << QStringLiteral("99999999999") << 30;
}

void TestFlatSpinEdit::value() {
    QFETCH(QString, text);
    QFETCH(int, value);
    // No parent, drag starter or button callback is needed to set and read a value, and the field
    // is never shown.
    FlatSpinEdit spin;
    spin.setRange(30, 250);
    spin.setText(text);
    QCOMPARE(spin.text(), text);
    QCOMPARE(spin.value(), value);
}

// The results are those of taking the value, adding or subtracting one, then bringing it into the
// range. At 250 a step up gives 251 and so 250 again; "abc" counts as 30, so up gives 31 and down
// stays at 30.
void TestFlatSpinEdit::clickSteps_data() {
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("after");
    QTest::newRow("height up") << 30 << 250 << QStringLiteral("170") << true
                               << QStringLiteral("171");
    QTest::newRow("height down") << 30 << 250 << QStringLiteral("170") << false
                                 << QStringLiteral("169");
    QTest::newRow("height at the top")
        << 30 << 250 << QStringLiteral("250") << true << QStringLiteral("250");
    QTest::newRow("height at the bottom")
        << 30 << 250 << QStringLiteral("30") << false << QStringLiteral("30");
    QTest::newRow("height below the top")
        << 30 << 250 << QStringLiteral("249") << true << QStringLiteral("250");
    QTest::newRow("weight at the top")
        << 1 << 200 << QStringLiteral("200") << true << QStringLiteral("200");
    QTest::newRow("weight at the bottom")
        << 1 << 200 << QStringLiteral("1") << false << QStringLiteral("1");
    QTest::newRow("weight down to the bottom")
        << 1 << 200 << QStringLiteral("2") << false << QStringLiteral("1");
    QTest::newRow("text counts as the bottom, up")
        << 30 << 250 << QStringLiteral("abc") << true << QStringLiteral("31");
    QTest::newRow("text counts as the bottom, down")
        << 30 << 250 << QStringLiteral("abc") << false << QStringLiteral("30");
    // Out of range, a step can move against its arrow: 300 up would be 301, which is cut to 250.
    // Likewise 10 down ends at 30, not 9.
    QTest::newRow("above the range, up")
        << 30 << 250 << QStringLiteral("300") << true << QStringLiteral("250");
    QTest::newRow("below the range, down")
        << 30 << 250 << QStringLiteral("10") << false << QStringLiteral("30");
    // Read in base ten as 99, and written back without the padding.
    QTest::newRow("leading zeros")
        << 30 << 250 << QStringLiteral("0099") << true << QStringLiteral("100");
}

void TestFlatSpinEdit::clickSteps() {
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, start);
    QFETCH(bool, up);
    QFETCH(QString, after);
    Sheet sheet;
    QVERIFY(sheet.show());
    // The range goes in before the start text, replacing the 30 to 250 and 170 that the Sheet set
    // up.
    sheet.height->setRange(minimum, maximum);
    sheet.height->setText(start);
    // This goes past press() and release(), so heldButtons stays empty. That does no harm here, as
    // no repeat comes between the two events.
    QTest::mouseClick(button(sheet.height, up), Qt::LeftButton);
    QCOMPARE(sheet.height->text(), after);
    // The press started the repeat timer; the release must have stopped it.
    QVERIFY(!sheet.height->repeatTimer()->isActive());
}

void TestFlatSpinEdit::doubleClickIsTwoClicks() {
    Sheet sheet;
    QVERIFY(sheet.show());
    QWidget* up = sheet.height->upButton();
    const QPoint at = up->rect().center();
    // What the window system sends for a double click.
    QTest::mouseClick(up, Qt::LeftButton, {}, at);
    // For a widget this sends just the double-click event, which takes the place of the second
    // press. A button that handled plain presses alone would stop at 171.
    QTest::mouseDClick(up, Qt::LeftButton, {}, at);
    // Completes the second click, since mouseDClick() on a widget sends no release: 170 becomes
    // 171 with the first click and 172 here.
    QTest::mouseRelease(up, Qt::LeftButton, {}, at);
    QCOMPARE(sheet.height->text(), QStringLiteral("172"));
}

// The middle column is 170 throughout, because a press alone never steps. The last column depends
// on where the pointer is at the release, not on whether it left the button in between.
void TestFlatSpinEdit::stepOnReleaseOnly_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("afterPress");
    QTest::addColumn<QString>("afterRelease");
    QTest::newRow("release over the button")
        << QStringLiteral("stay") << QStringLiteral("170") << QStringLiteral("171");
    QTest::newRow("moved off, released off")
        << QStringLiteral("off") << QStringLiteral("170") << QStringLiteral("170");
    QTest::newRow("moved off and back")
        << QStringLiteral("back") << QStringLiteral("170") << QStringLiteral("171");
    QTest::newRow("released over the other button")
        << QStringLiteral("other") << QStringLiteral("170") << QStringLiteral("170");
}

void TestFlatSpinEdit::stepOnReleaseOnly() {
    QFETCH(QString, gesture);
    QFETCH(QString, afterPress);
    QFETCH(QString, afterRelease);
    Sheet sheet;
    QVERIFY(sheet.show());
    QWidget* up = sheet.height->upButton();
    press(up);
    QCOMPARE(sheet.height->text(), afterPress);
    QPoint at = up->rect().center();
    // In the button's own coordinates: at 22 by 9 pixels this is (11, -30), well above its top
    // edge and clear of the down button.
    const QPoint off(up->width() / 2, -30);
    if (gesture == QLatin1String("off")) {
        moveTo(up, off);
        at = off;
    } else if (gesture == QLatin1String("back")) {
        moveTo(up, off);
        moveTo(up, at);
    } else if (gesture == QLatin1String("other")) {
        // The pointer over the down button; the press still belongs to the up button.
        at = up->mapFromGlobal(sheet.height->downButton()->mapToGlobal(QPoint(5, 5)));
        // The down button lies right below the 9-pixel-high up button, so (5, 5) there is (5, 14)
        // here, past the lower edge. Neither button may step: the pressed one is not under the
        // pointer, and the other was never pressed.
        moveTo(up, at);
    }
    release(up, at);
    QCOMPARE(sheet.height->text(), afterRelease);
}

// Follows the value through two presses: 170, then 171, 172 and 173 by three ticks, 174 by the
// release, 173 by a tick down and 172 by the second release.
void TestFlatSpinEdit::repeatTiming() {
    Sheet sheet;
    QVERIFY(sheet.show());
    QTimer* timer = sheet.height->repeatTimer();
    QVERIFY(!timer->isActive());
    press(sheet.height->upButton());
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 400);
    QCOMPARE(sheet.height->text(), QStringLiteral("170"));

    tick(sheet.height); // 400 ms after the press
    QCOMPARE(sheet.height->text(), QStringLiteral("171"));
    // The first tick swaps the long delay for the short interval, which later ticks keep.
    QCOMPARE(timer->interval(), 100);
    tick(sheet.height);
    tick(sheet.height);
    QCOMPARE(sheet.height->text(), QStringLiteral("173"));
    QCOMPARE(timer->interval(), 100);

    release(sheet.height->upButton(), sheet.height->upButton()->rect().center());
    QCOMPARE(sheet.height->text(), QStringLiteral("174")); // the release adds its own step
    QVERIFY(!timer->isActive());

    // A new press starts again from the long delay.
    press(sheet.height->downButton());
    QCOMPARE(timer->interval(), 400);
    tick(sheet.height);
    QCOMPARE(sheet.height->text(), QStringLiteral("173"));
    release(sheet.height->downButton(), sheet.height->downButton()->rect().center());
    QCOMPARE(sheet.height->text(), QStringLiteral("172"));
}

// Leaving the button suspends the steps but not the timer: tick() itself checks that it still runs
// while the pointer is away. That is how the repeat can resume without a new press.
void TestFlatSpinEdit::repeatOnlyUnderThePointer() {
    Sheet sheet;
    QVERIFY(sheet.show());
    QWidget* up = sheet.height->upButton();
    const QPoint off(up->width() / 2, -30);

    // Moved off before the delay: no step, even once the delay is over.
    press(up);
    moveTo(up, off);
    tick(sheet.height);
    tick(sheet.height);
    QCOMPARE(sheet.height->text(), QStringLiteral("170"));
    // Back under the pointer: the repeat goes on.
    moveTo(up, up->rect().center());
    tick(sheet.height);
    QCOMPARE(sheet.height->text(), QStringLiteral("171"));
    // Off again and released off: nothing more.
    moveTo(up, off);
    tick(sheet.height);
    release(up, off);
    QCOMPARE(sheet.height->text(), QStringLiteral("171"));
    QVERIFY(!sheet.height->repeatTimer()->isActive());

    // Held past the delay, then moved off and released off: the one repeated step.
    press(up);
    tick(sheet.height);
    moveTo(up, off);
    release(up, off);
    QCOMPARE(sheet.height->text(), QStringLiteral("172"));

    // At the limit the repeat changes nothing.
    sheet.height->setText(QStringLiteral("250"));
    // Two ticks and a release over the button make three tries at a step from 250, and none may
    // pass the maximum.
    press(up);
    tick(sheet.height);
    tick(sheet.height);
    release(up, up->rect().center());
    QCOMPARE(sheet.height->text(), QStringLiteral("250"));
}

void TestFlatSpinEdit::repeatWithRealTime() {
    Sheet sheet;
    QVERIFY(sheet.show());
    QWidget* down = sheet.height->downButton();
    // press() is needed here rather than a bare QTest press: the running timer asks for the held
    // buttons, and with none held a tick ends the press, as a row of holdEndsWithThePress_data()
    // shows.
    press(down);
    // The repeat comes on its own while the button is held.
    QTRY_VERIFY(sheet.height->value() <= 168);
    // Reaching 168 from 170 takes two ticks, so the interval has already changed from 400 to 100.
    // The wait above tests for "at most 168" because further ticks may come before the value is
    // looked at again.
    QCOMPARE(sheet.height->repeatTimer()->interval(), 100);
    release(down, down->rect().center());
    // Read only now because the release adds a step of its own, and the number of repeats before
    // it depends on timing.
    const int released = sheet.height->value();
    // Nothing after the release: the repeat timer is stopped, and a tick it had already
    // queued would have come by the time the queue is drained.
    QVERIFY(!sheet.height->repeatTimer()->isActive());
    QVERIFY(drainEventQueue());
    QCOMPARE(sheet.height->value(), released);
}

// However the press ends, the repeat stops with it: only a release over the button
// steps, and nothing steps afterwards. The repeat timer is driven by hand (tick()).
using EndPress = EndPressFn;

// Each row's function receives the field, the pressed arrow and the window, and ends the press in
// its own way. It starts from 169, one repeat below 170, so 169 means that the ending added no
// step and 168 that it added one.
void TestFlatSpinEdit::holdEndsWithThePress_data() {
    QTest::addColumn<EndPress>("end");
    QTest::addColumn<QString>("after"); // the value once the press has ended
    QTest::newRow("released over the button")
        << EndPress([](auto*, QWidget* arrow, QWidget*) { release(arrow, arrow->rect().center()); })
        << "168";
    QTest::newRow("released elsewhere")
        << EndPress([](auto*, QWidget* arrow, QWidget*) { release(arrow, QPoint(-40, -40)); })
        << "169";
    QTest::newRow("right button pressed") << EndPress([](auto*, QWidget* arrow, QWidget*) {
        // Sent without press(), so heldButtons still says that the left button is down and nothing
        // else. The press has to end because of this event, not because of the button state.
        QTest::mousePress(arrow, Qt::RightButton, {}, arrow->rect().center());
    }) << "169";
    QTest::newRow("middle button pressed") << EndPress([](auto*, QWidget* arrow, QWidget*) {
        QTest::mousePress(arrow, Qt::MiddleButton, {}, arrow->rect().center());
    }) << "169";
    QTest::newRow("grab lost") << EndPress([](auto*, QWidget* arrow, QWidget*) {
        // Sent directly to the arrow: no real grab is taken or lost, only the notice of it is
        // delivered.
        QEvent ungrab(QEvent::UngrabMouse);
        QApplication::sendEvent(arrow, &ungrab);
    }) << "169";
    QTest::newRow("modal box opens") << EndPress([](auto*, QWidget*, QWidget* window) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), QStringLiteral("?"),
                        QMessageBox::No, window);
        // exec() blocks until the box is closed, so the closing is queued first. With the box as
        // its context object, the call is dropped if the box is gone by then.
        QTimer::singleShot(50, &box, [&box] { box.done(QMessageBox::No); });
        box.exec();
    }) << "169";
    QTest::newRow("window deactivated") << EndPress([](auto*, QWidget*, QWidget* window) {
        // Delivered to the window, not to the field or the arrow, so the field has to learn of it
        // through its window. The window does not really lose activation.
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(window, &deactivate);
    }) << "169";
    QTest::newRow("window hidden")
        << EndPress([](auto*, QWidget*, QWidget* window) { window->hide(); }) << "169";
    QTest::newRow("field hidden") << EndPress([](FlatSpinEdit* spin, QWidget*, QWidget*) {
        spin->hide();
    }) << "169";
    QTest::newRow("field disabled")
        << EndPress([](FlatSpinEdit* spin, QWidget*, QWidget*) { spin->setEnabled(false); })
        << "169";
    QTest::newRow("no button held at the tick")
        << EndPress([](FlatSpinEdit* spin, QWidget*, QWidget*) {
               heldButtons = Qt::NoButton; // the release went to another window
               // The timer is still active at this point, as tick() requires. The field finds no
               // button held, so it ends the press in place of stepping.
               tick(spin);
           })
        << "169";
}

void TestFlatSpinEdit::holdEndsWithThePress() {
    QFETCH(EndPress, end);
    QFETCH(QString, after);
    Sheet sheet;
    QVERIFY(sheet.show());
    QWidget* down = sheet.height->downButton();
    press(down);
    tick(sheet.height); // held past the delay: one repeated step
    QCOMPARE(sheet.height->text(), QStringLiteral("169"));

    // Apart from the rows that release or clear heldButtons, the left button still counts as held
    // after this call, so the checks below show that the ending alone stopped the repeat.
    end(sheet.height, down, &sheet.window);
    QCOMPARE(sheet.height->text(), after);
    QVERIFY(!sheet.height->isHeld());
    QVERIFY(!sheet.height->repeatTimer()->isActive());
    // The timer's last tick, if one was already under way, and a late release change nothing.
    QMetaObject::invokeMethod(sheet.height->repeatTimer(), "timeout");
    // In the rows that already released, this is a second release without a press. It also clears
    // the left button for the others. The timeout before it is raised without tick(), which would
    // fail on a stopped timer.
    release(down, down->rect().center());
    QCOMPARE(sheet.height->text(), after);

    // The field works as before once it can be pressed again.
    sheet.window.show();
    // Showing the window does not bring back a child that was hidden explicitly, so the field
    // needs its own show(). These three calls undo the hidden and disabled rows and change nothing
    // in the rest.
    sheet.height->show();
    sheet.height->setEnabled(true);
    press(down);
    release(down, down->rect().center());
    // One full click down from where the row ended: 168 gives 167, and 169 gives 168. Had the
    // earlier press left something behind, the count would be off.
    QCOMPARE(sheet.height->value(), after.toInt() - 1);
}

// A click at 250 leaves the text as it was, and then neither signal may be sent.
void TestFlatSpinEdit::changeSignals_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("changes");
    QTest::newRow("inside") << QStringLiteral("170") << 1;
    QTest::newRow("at the top") << QStringLiteral("250") << 0;
}

void TestFlatSpinEdit::changeSignals() {
    QFETCH(QString, start);
    QFETCH(int, changes);
    Sheet sheet;
    // Set before the spies are attached, so that signals from this call are not counted with those
    // of the click.
    sheet.height->setText(start);
    QSignalSpy texts(sheet.height, &FlatSpinEdit::textChanged);
    QSignalSpy values(sheet.height, &FlatSpinEdit::valueChanged);
    QTest::mouseClick(sheet.height->upButton(), Qt::LeftButton);
    QCOMPARE(texts.count(), changes);
    QCOMPARE(values.count(), changes);
    // With no change the spies are empty, and first() must not be called on an empty list.
    if (changes) {
        QCOMPARE(texts.first().first().toString(), QStringLiteral("171"));
        QCOMPARE(values.first().first().toInt(), 171);
    }
}

void TestFlatSpinEdit::neverTakesFocus() {
    Sheet sheet;
    QVERIFY(sheet.show());
    QCOMPARE(sheet.height->focusPolicy(), Qt::NoFocus);
    QCOMPARE(sheet.height->textPart()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(sheet.height->upButton()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(sheet.height->downButton()->focusPolicy(), Qt::NoFocus);

    // One of the neighbours holds the focus first, so that a click which took it away would show.
    sheet.before->setFocus();
    QTest::mouseClick(sheet.height->upButton(), Qt::LeftButton);
    QTest::mouseClick(sheet.height->downButton(), Qt::LeftButton);
    QTest::mouseClick(sheet.height->textPart(), Qt::LeftButton);
    // The child widgets begin one pixel in, so this point belongs to the field itself and tests
    // its own handling of the click.
    QTest::mouseClick(sheet.height, Qt::LeftButton, {}, QPoint(0, 0)); // on the border
    QVERIFY(sheet.before->hasFocus());

    // Outside the tab cycle.
    QTest::keyClick(sheet.before, Qt::Key_Tab);
    QVERIFY(sheet.after->hasFocus());
    // Going back is tried as well, since the field could be skipped in one direction only. Shift
    // is passed along because that is how a keyboard produces Backtab.
    QTest::keyClick(sheet.after, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(sheet.before->hasFocus());
}

void TestFlatSpinEdit::textIsDisplayOnly() {
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.before->setFocus();
    QSignalSpy started(sheet.height, &FlatSpinEdit::dragStarted);
    QLineEdit* text = sheet.height->textPart();
    // A plain click in the text counts as the start of a drag: the signal and the recorder each go
    // up by one, and no text gets selected.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(10, 9));
    QCOMPARE(started.count(), 1);
    QCOMPARE(sheet.drags.count, 1);
    QVERIFY(!text->hasSelectedText());
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->cursor().shape(), Qt::ArrowCursor);

    // Keys sent to it straight change nothing.
    QTest::keyClicks(text, QStringLiteral("12"));
    // The text part cannot get these keys through the focus, so they are sent to it directly. This
    // shows that it refuses edits by itself, not just because no key reaches it.
    QTest::keyClick(text, Qt::Key_Backspace);
    QCOMPARE(sheet.height->text(), QStringLiteral("170"));
}

void TestFlatSpinEdit::rightClickShowsReadOnlyEditMenu_data() {
    QTest::addColumn<int>("part");
    QTest::newRow("text") << 0;
    QTest::newRow("up button") << 1;
    QTest::newRow("down button") << 2;
}

void TestFlatSpinEdit::rightClickShowsReadOnlyEditMenu() {
    QFETCH(int, part);
    Sheet sheet;
    QVERIFY(sheet.show());
    // The cast makes QWidget* the type of the whole expression, whichever widget classes the parts
    // have.
    QWidget* target = part == 0   ? static_cast<QWidget*>(sheet.height->textPart())
                      : part == 1 ? sheet.height->upButton()
                                  : sheet.height->downButton();
    const QPoint at(3, 3);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &request);
    // A context menu event that is not accepted travels up to the parent. A count of zero means
    // that the field dealt with it and the window never saw it.
    QCOMPARE(sheet.window.contextMenuRequests, 0);
    // The menu has to be opened without blocking: sendEvent() has returned by now, and the menu is
    // still on screen as the active popup.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // A read-only line edit's menu, by the names of Qt's actions: nothing that edits.
    QStringList enabled;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isEnabled())
            enabled << action->objectName();
    QCOMPARE(enabled, QStringList{QStringLiteral("select-all")}); // nothing selected to copy
    menu->close();
}

void TestFlatSpinEdit::accessibleAsOneSpinBox() {
    Sheet sheet;
    // Qt keeps and owns this interface, so it is not deleted here. The same pointer is read again
    // after the changes below, and must report the new state.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(sheet.height);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::SpinBox);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Taille"));
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("170"));
    // The inner line edit and the two buttons stay out of the tree, so a screen reader meets one
    // control instead of three more.
    QCOMPARE(iface->childCount(), 0);
    QAccessibleTextInterface* text = iface->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 3);
    // The end offset is exclusive: 0 to 3 covers the three digits.
    QCOMPARE(text->text(0, 3), QStringLiteral("170"));
    QAccessibleValueInterface* value = iface->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 170);
    QCOMPARE(value->minimumValue().toInt(), 30);
    QCOMPARE(value->maximumValue().toInt(), 250);
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    // Steps from 170 to 171 with no mouse press involved.
    actions->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("171"));
    sheet.height->setAccessibleName(QStringLiteral("Poids corporel"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Poids corporel"));
}

void TestFlatSpinEdit::layoutAndLook() {
    Sheet sheet;
    QVERIFY(sheet.show());
    FlatSpinEdit* spin = sheet.height;
    // The numbers add up to the 105 by 20 field with a one-pixel border: 1 + 81 + 22 + 1 across,
    // and 1 + 9 + 9 + 1 down. The text part takes the full inner height of 18.
    QCOMPARE(spin->upButton()->geometry(), QRect(82, 1, 22, 9));
    QCOMPARE(spin->downButton()->geometry(), QRect(82, 10, 22, 9));
    QCOMPARE(spin->textPart()->geometry(), QRect(1, 1, 81, 18));
    QCOMPARE(spin->textPart()->font().pixelSize(), 11);

    const QImage image = spin->grab().toImage();
    // The image is measured in device pixels, so this holds at a scale factor of 1, which the
    // pixel positions below rely on as well.
    QCOMPARE(image.size(), QSize(105, 20));
    const QColor border(160, 150, 131);
    const QColor yellow(255, 248, 179);
    // The last two points lie inside the up button's rectangle, in its first column (x 82) and its
    // bottom row (y 9). The dividing lines are therefore drawn within the buttons, not in gaps
    // between them.
    for (QPoint p : {QPoint(0, 0), QPoint(104, 19), QPoint(0, 10), QPoint(104, 10),
                     QPoint(82, 5),  // the button column's left line
                     QPoint(95, 9)}) // the line between the buttons
        QCOMPARE(image.pixelColor(p), border);
    for (QPoint p : {QPoint(1, 10), QPoint(2, 10), QPoint(40, 1), QPoint(40, 18), QPoint(86, 2),
                     QPoint(86, 15)})
        QCOMPARE(image.pixelColor(p), yellow);
    // The arrows: black tips in the middle of each button.
    const int cx = 82 + 11;
    // The middle column is x 93. The up arrow has its tip at y 3 and reaches x 91 at y 5; the down
    // arrow is the reverse, wide at y 13 with its tip at y 15. The yellow checks beside the tips
    // tell a triangle from a block.
    QCOMPARE(image.pixelColor(cx, 1 + 2), QColor(Qt::black)); // up: tip on top
    QCOMPARE(image.pixelColor(cx - 2, 1 + 4), QColor(Qt::black));
    QCOMPARE(image.pixelColor(cx - 2, 1 + 2), yellow);
    QCOMPARE(image.pixelColor(cx - 2, 10 + 3), QColor(Qt::black)); // down: wide row on top
    QCOMPARE(image.pixelColor(cx, 10 + 5), QColor(Qt::black));
    QCOMPARE(image.pixelColor(cx - 2, 10 + 5), yellow);
}

// Supplies a main() that creates the QApplication these widgets need and then runs the slots.
QTEST_MAIN(TestFlatSpinEdit)
#include "tst_flatspinedit.moc"
