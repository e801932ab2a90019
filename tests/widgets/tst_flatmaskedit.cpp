/*
 * Tests a date field that keeps its separators in place while digits are typed, erased, pasted and
 * undone around them, and that checks the year when an edited date is left. Each test row gets a
 * new failure recorder from init() and, in most tests, a Sheet whose fields follow one another by
 * Tab: before, date, exam, after. The check on leaving runs through the event queue, so a test
 * waits for a message with QTRY_COMPARE and drains the queue before it states that none came. Two
 * tests replace the recorder with a real modal box and answer it from a timer.
 */
#include "desktop/failure.h"
#include "desktop/modalactivation.h"
#include "widgets/displayonly.h"
#include "widgets/flatcombobox.h"
#include "widgets/flatmaskedit.h"

#include "../support/dragrecorder.h"
#include "../support/eventloop.h"
#include "../support/recordedfailures.h"
#include "../support/recordingwindow.h"
#include "../support/textinput.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <optional>

using talviren::FlatMaskEdit;

// Lets a DateLayout travel through QTest's data columns and QFETCH, which store values as
// QVariant.
Q_DECLARE_METATYPE(talviren::DateLayout)

namespace {

// Ten places: digits at 0 and 1, 3 and 4, and 6 to 9, separators at 2 and 5. An unfilled place is
// a blank in value() and "_" in displayText(). The indexes in the tables below count these places.
const QString kEmpty = QStringLiteral("  /  /    ");

// The sheet's neighbourhood of the birth date: a field before it, the date, the
// examination date (read-only) and a field after it, in this tab order. The dates' drags
// are recorded, and the birth date's beeps.
struct Sheet {
    RecordingWindow window;
    // Declared before the two dates, whose initialisers call drags.starter(); members are built in
    // the order of declaration.
    DragRecorder drags;
    QLineEdit* before = new QLineEdit(&window);
    FlatMaskEdit* date = new FlatMaskEdit(&window, drags.starter());
    FlatMaskEdit* exam = new FlatMaskEdit(&window, drags.starter());
    QLineEdit* after = new QLineEdit(&window);
    // Comes after date for the same reason: the spy connects to a field that must already exist.
    QSignalSpy beeps{date, &FlatMaskEdit::beeped};

    Sheet() {
        window.resize(200, 120);
        before->setGeometry(10, 10, 105, 19);
        date->setGeometry(10, 34, 105, 19);
        exam->setGeometry(10, 58, 105, 19);
        after->setGeometry(10, 82, 105, 19);
        exam->setReadOnly(true);
        // The program can still set the value of a read-only field.
        exam->setValue(QStringLiteral("27/01/2025"));
        date->setAccessibleName(QStringLiteral("Date de naissance"));
    }
    bool show() { return window.showActive(); }
    // Enters the date with Tab from the field before it.
    void tabIntoDate() {
        // Goes through the real Tab key rather than setFocus(), because entering by Tab selects
        // the whole date and the typing tests start from that.
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
    }
    // Gives the date the focus with `length` places selected from `from`, or the caret at
    // `from` when `length` is 0.
    void focusDate(int from, int length) {
        // The focus comes first, so that nothing done on gaining it can replace the selection
        // asked for here.
        date->setFocus();
        if (length > 0)
            date->setSelection(from, length);
        else
            date->setCursorPosition(from);
    }
};

// Sends a key press to the focus widget, as the window system would.
bool pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // False means that no widget has the focus, for instance because the window is not active;
    // callers wrap the call in QVERIFY to stop there.
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return false;
    // The event carries no text, so it suits editing keys and shortcuts; digits and letters go
    // through typeText() instead.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
    return true;
}

// The x position, inside the field, of the gap before the given index.
QPoint pointBefore(QLineEdit* edit, int index) {
    // Asks the field itself, pixel by pixel from the left at half height, so the result does not
    // depend on the font's widths. The first x that maps to the index is taken; (-1, -1) says that
    // none does.
    for (int x = 0; x < edit->width(); ++x)
        if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) == index)
            return QPoint(x, edit->height() / 2);
    return QPoint(-1, -1);
}

} // namespace

class TestFlatMaskEdit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void emptyField();
    void setValue_data();
    void setValue();

    void typing_data();
    void typing();
    void regionalLayouts_data();
    void regionalLayouts();
    void usableSeparator_data();
    void usableSeparator();
    void typedDigitMovesTheSelection();
    void refusedKeysBeepAndChangeNothing_data();
    void refusedKeysBeepAndChangeNothing();
    void erasing_data();
    void erasing();
    void moving_data();
    void moving();
    void clickSelectsThePlace_data();
    void clickSelectsThePlace();
    void pasting_data();
    void pasting();
    void cutAndUndo();
    void undoGoesBackEditByEdit();
    void undoStopsAtTheTextSetByTheProgram();

    void checkOnLeaving_data();
    void checkOnLeaving();
    void checkPassesWithFullYear_data();
    void checkPassesWithFullYear();
    void noCheckWhenUnchanged_data();
    void noCheckWhenUnchanged();
    void checkWhenClickingADropDownList();
    void noCheckOnWindowDeactivation();
    void noCheckWhenAPopupOpens();
    void checkWithRealModalBox_data();
    void checkWithRealModalBox();

    void escapeRestoresTheTextOnEntry_data();
    void escapeRestoresTheTextOnEntry();
    void escapeUnchangedGoesToTheWindow();
    void retypedAfterEscapeIsChecked_data();
    void retypedAfterEscapeIsChecked();

    void readOnlyIsDisplayOnly();
    void accessibleTextIsTheValue_data();
    void accessibleTextIsTheValue();
    void rightClickShowsMaskedEditMenu();
    void pointerShape();
    void flatLook();

private:
    // Valid only between init() and cleanup(), while failures_ holds a recorder.
    const QStringList& messages() const { return failures_->messages; }

    // Optional so that the recorder can be built and destroyed around each row instead of living
    // as long as the test object.
    std::optional<RecordedFailures> failures_;
};

void TestFlatMaskEdit::init() {
    // A new recorder starts with no messages, so the counts in each row begin at zero.
    failures_.emplace();
}

void TestFlatMaskEdit::cleanup() {
    // Released before the popup is closed; nothing may read messages() from here on.
    failures_.reset();
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

void TestFlatMaskEdit::emptyField() {
    FlatMaskEdit edit;
    QCOMPARE(edit.value(), kEmpty);
    QCOMPARE(FlatMaskEdit().emptyValue(), kEmpty);
    QCOMPARE(edit.displayText(), QStringLiteral("__/__/____"));
    QVERIFY(!edit.isUserModified());
    // QLineEdit's own input mask stays unused: the field keeps the places itself.
    QVERIFY(edit.inputMask().isEmpty());
}

void TestFlatMaskEdit::setValue_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date") << QStringLiteral("03/05/1963") << QStringLiteral("03/05/1963")
                          << QStringLiteral("03/05/1963");
    QTest::newRow("empty value") << kEmpty << kEmpty << QStringLiteral("__/__/____");
    // A null string is taken like an empty date, not refused.
    QTest::newRow("empty string") << QString() << kEmpty << QStringLiteral("__/__/____");
    QTest::newRow("short year") << QStringLiteral("12/05/19  ") << QStringLiteral("12/05/19  ")
                                << QStringLiteral("12/05/19__");
    // Eight characters are filled up with blanks to ten, so value() keeps its length whatever is
    // set.
    QTest::newRow("short text") << QStringLiteral("12/05/19") << QStringLiteral("12/05/19  ")
                                << QStringLiteral("12/05/19__");
    // "_" is read as an unfilled place, so a text in the shown form can be set back.
    QTest::newRow("shown form") << QStringLiteral("1_/0_/19__") << QStringLiteral("1 /0 /19  ")
                                << QStringLiteral("1_/0_/19__");
    // Letters become unfilled places, and the separators come from the layout, not from the text:
    // the dots turn into "/".
    QTest::newRow("no digits") << QStringLiteral("ab.cd.efgh") << kEmpty
                               << QStringLiteral("__/__/____");
}

void TestFlatMaskEdit::setValue() {
    QFETCH(QString, set);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    FlatMaskEdit edit;
    // Typing first sets the modified flag; without it the checks that setValue() clears the flag
    // would pass for nothing.
    typeText(&edit, QStringLiteral("1"));
    QVERIFY(edit.isUserModified());
    edit.setValue(set);
    QCOMPARE(edit.value(), value);
    QCOMPARE(edit.displayText(), shown);
    QVERIFY(!edit.isUserModified());
    // Setting the text through QLineEdit counts as set by the program too.
    static_cast<QLineEdit&>(edit).setText(set);
    QCOMPARE(edit.value(), value);
    QCOMPARE(edit.displayText(), shown);
    QVERIFY(!edit.isUserModified());
}

void TestFlatMaskEdit::typing_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("beeps");
    QTest::newRow("eight digits") << kEmpty << QStringLiteral("03051963")
                                  << QStringLiteral("03/05/1963") << 0;
    QTest::newRow("over a full date") << QStringLiteral("03/05/1963") << QStringLiteral("12111980")
                                      << QStringLiteral("12/11/1980") << 0;
    // The whole date is selected on entry, so the first digit empties all the places and not just
    // the one it fills.
    QTest::newRow("one digit clears the selection")
        << QStringLiteral("03/05/1963") << QStringLiteral("7") << QStringLiteral("7 /  /    ") << 0;
    QTest::newRow("six digits") << kEmpty << QStringLiteral("120519")
                                << QStringLiteral("12/05/19  ") << 0;
    // After the second day digit the caret has passed the separator: "/" then jumps from
    // the month to the year.
    QTest::newRow("slash after two day digits")
        << kEmpty << QStringLiteral("03/05") << QStringLiteral("03/  /05  ") << 0;
    // "3" fills place 0, then "/" jumps from place 1 to the month at 3 and leaves 1 blank; "5/"
    // does the same for the year. Digits are not moved to the right of their pair.
    QTest::newRow("slash after one day digit")
        << kEmpty << QStringLiteral("3/5/1963") << QStringLiteral("3 /5 /1963") << 0;
    QTest::newRow("slash in the day")
        << kEmpty << QStringLiteral("/1") << QStringLiteral("  /1 /    ") << 0;
    QTest::newRow("two slashes") << kEmpty << QStringLiteral("//1963")
                                 << QStringLiteral("  /  /1963") << 0;
    // No part follows the year, so the separator has nowhere to jump to: it beeps and the value
    // stays.
    QTest::newRow("slash in the year beeps")
        << kEmpty << QStringLiteral("031219/") << QStringLiteral("03/12/19  ") << 1;
    // Eight digits fill the date and leave the caret at 10; the ninth has no place.
    QTest::newRow("digit past the end beeps")
        << kEmpty << QStringLiteral("031219631") << QStringLiteral("03/12/1963") << 1;
    // The letter beeps but does not move the caret, so "05" still lands in the month.
    QTest::newRow("letter among digits")
        << kEmpty << QStringLiteral("03a05") << QStringLiteral("03/05/    ") << 1;
}

void TestFlatMaskEdit::typing() {
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, value);
    QFETCH(int, beeps);
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.date->setValue(start);
    sheet.tabIntoDate();
    QVERIFY(sheet.date->hasFocus());
    // Selected text is taken from the shown form, "_" included, so it is compared with
    // displayText() and not with value().
    QCOMPARE(sheet.date->selectedText(), sheet.date->displayText());

    typeText(sheet.date, typed);
    QCOMPARE(sheet.date->value(), value);
    QCOMPARE(sheet.date->displayText(), QString(value).replace(u' ', u'_'));
    QCOMPARE(sheet.beeps.count(), beeps);
    // True for every row, since each one types at least one digit that is accepted.
    QVERIFY(sheet.date->isUserModified());
}

// Other orders and separators: the same rules in the layout's places.
void TestFlatMaskEdit::regionalLayouts_data() {
    using talviren::DateLayout;
    QTest::addColumn<DateLayout>("layout");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("failedPlace"); // -1: the check on leaving passes
    const DateLayout swiss(DateLayout::Order::DayMonthYear, u'.');
    const DateLayout canadian(DateLayout::Order::YearMonthDay, u'-');
    const DateLayout american(DateLayout::Order::MonthDayYear, u'/');
    QTest::newRow("dd.mm.yyyy digits") << swiss << "31121980"
                                       << "31.12.1980" << 0 << -1;
    // The year begins at place 6 and "80" fills 6 and 7, so the first year place missing is 8.
    QTest::newRow("dd.mm.yyyy separator jumps") << swiss << "3.1.80"
                                                << "3 .1 .80  " << 0 << 8;
    // Only the layout's own separator jumps. "/" is refused here, the caret stays in the day, and
    // the whole year is missing from place 6.
    QTest::newRow("dd.mm.yyyy slash beeps") << swiss << "3/"
                                            << "3 .  .    " << 1 << 6;
    QTest::newRow("yyyy-mm-dd digits") << canadian << "19801231"
                                       << "1980-12-31" << 0 << -1;
    // With the year in front its places are 0 to 3: "19" fills two, and the check stops at 2.
    QTest::newRow("yyyy-mm-dd separator jumps") << canadian << "19-1-3"
                                                << "19  -1 -3 " << 0 << 2;
    // "3" fills place 8 and the caret is in the last part, so "-" beeps. The check passes although
    // the day is incomplete, because the year is full.
    QTest::newRow("yyyy-mm-dd separator in the day beeps") << canadian << "1980123-"
                                                           << "1980-12-3 " << 1 << -1;
    QTest::newRow("mm/dd/yyyy digits") << american << "12311980"
                                       << "12/31/1980" << 0 << -1;
}

void TestFlatMaskEdit::regionalLayouts() {
    QFETCH(talviren::DateLayout, layout);
    QFETCH(QString, typed);
    QFETCH(QString, value);
    QFETCH(int, beeps);
    QFETCH(int, failedPlace);
    Sheet sheet;
    // Set before anything is typed; the empty value then carries the new separators in their new
    // places.
    sheet.date->setDateLayout(layout);
    QCOMPARE(sheet.date->value(), layout.emptyValue());
    QVERIFY(sheet.show());
    sheet.tabIntoDate();
    typeText(sheet.date, typed);
    QCOMPARE(sheet.date->value(), value);
    QCOMPARE(sheet.date->displayText(), QString(value).replace(u' ', u'_'));
    QCOMPARE(sheet.beeps.count(), beeps);

    // Leaving checks the four year places wherever they are.
    QTest::keyClick(sheet.date, Qt::Key_Tab);
    // The check comes after the focus has moved, not within the key press. Without the drain, a
    // row that expects no message would pass before the check had a chance to run.
    QVERIFY(drainEventQueue());
    if (failedPlace < 0) {
        QVERIFY(messages().isEmpty());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet.exam));
    } else {
        QCOMPARE(messages().size(), 1);
        // The failed check brings the focus back in its own time, hence the wait.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet.date));
        QCOMPARE(sheet.date->currentPlace(), failedPlace);
    }
}

// A separator stands in a place of its own only as one printable character other than a
// blank or a digit; anything else is "/".
void TestFlatMaskEdit::usableSeparator_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("usable");
    QTest::newRow("slash") << "/"
                           << "/";
    QTest::newRow("full stop") << "."
                               << ".";
    QTest::newRow("hyphen") << "-"
                            << "-";
    QTest::newRow("none") << ""
                          << "/";
    QTest::newRow("blank") << " "
                           << "/";
    // Looks like a blank on the screen and is treated as one.
    QTest::newRow("no-break space") << "\u00a0"
                                    << "/";
    // A mark that shows nothing: the separators would be invisible.
    QTest::newRow("right-to-left mark") << "\u200f"
                                        << "/";
    // Refused as a whole, not shortened to its first character.
    QTest::newRow("two characters") << ". "
                                    << "/";
    QTest::newRow("digit") << "1"
                           << "/";
}

void TestFlatMaskEdit::usableSeparator() {
    QFETCH(QString, separator);
    QFETCH(QString, usable);
    QCOMPARE(QString(talviren::DateLayout::usableSeparator(separator)), usable);
}

void TestFlatMaskEdit::typedDigitMovesTheSelection() {
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.tabIntoDate();
    // Where the selection stands after each of the first seven digits. 2 and 5 are missing because
    // the second and fourth digit step over a separator.
    const QList<int> places = {1, 3, 4, 6, 7, 8, 9};
    for (int i = 0; i < places.size(); ++i) {
        typeText(sheet.date, QStringLiteral("1"));
        QCOMPARE(sheet.date->selectionStart(), places.at(i));
        QCOMPARE(sheet.date->selectionLength(), 1);
        QCOMPARE(sheet.date->currentPlace(), places.at(i));
    }
    // The eighth digit fills the last place: nothing is left to select, and the caret stands
    // behind it at 10.
    typeText(sheet.date, QStringLiteral("1"));
    QVERIFY(!sheet.date->hasSelectedText());
    QCOMPARE(sheet.date->cursorPosition(), 10);
}

void TestFlatMaskEdit::refusedKeysBeepAndChangeNothing_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("letter") << QStringLiteral("a");
    QTest::newRow("capital") << QStringLiteral("X");
    QTest::newRow("blank") << QStringLiteral(" ");
    // Separators of other layouts are refused as well; the field here has "/".
    QTest::newRow("minus") << QStringLiteral("-");
    QTest::newRow("dot") << QStringLiteral(".");
    QTest::newRow("accented") << QStringLiteral("é");
    // Counts as a digit for QChar::isDigit(), yet the field refuses it: a test by that function
    // would let it in.
    QTest::newRow("other digit") << QStringLiteral("\u0663"); // ARABIC-INDIC DIGIT THREE
}

void TestFlatMaskEdit::refusedKeysBeepAndChangeNothing() {
    QFETCH(QString, typed);
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.date->setValue(QStringLiteral("03/05/1963"));
    sheet.tabIntoDate();
    // Made after the date was set, so it counts only what the refused key causes.
    QSignalSpy changes(sheet.date, &FlatMaskEdit::valueChanged);
    typeText(sheet.date, typed);
    QCOMPARE(sheet.beeps.count(), 1);
    QCOMPARE(sheet.date->value(), QStringLiteral("03/05/1963"));
    QCOMPARE(changes.count(), 0);
    QVERIFY(!sheet.date->isUserModified());
    // An accepted digit would have cleared the selection and the date with it; a refused one
    // leaves both.
    QCOMPARE(sheet.date->selectedText(), QStringLiteral("03/05/1963"));
}

void TestFlatMaskEdit::erasing_data() {
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectLength");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("placeAfter");
    const int back = Qt::Key_Backspace;
    const int del = Qt::Key_Delete;
    // Each row starts from 03/05/1963. Backspace blanks the filled place to the left of the
    // selection and selects it; the places behind do not move up.
    QTest::newRow("backspace blanks the place before")
        << 4 << 1 << back << QStringLiteral("03/ 5/1963") << 3;
    QTest::newRow("backspace skips the separator")
        << 3 << 1 << back << QStringLiteral("0 /05/1963") << 1;
    // Nothing lies to the left, so nothing changes, and erasing() expects no beep either.
    QTest::newRow("backspace at the start") << 0 << 1 << back << QStringLiteral("03/05/1963") << 0;
    QTest::newRow("backspace at the end") << 10 << 0 << back << QStringLiteral("03/05/196 ") << 9;
    // The selection covers places 1 to 6. The digits at 1, 3, 4 and 6 go, the separators at 2 and
    // 5 stay, and the caret returns to the first place of the range.
    QTest::newRow("backspace over a range") << 1 << 6 << back << QStringLiteral("0 /  / 963") << 1;
    // Delete blanks the selected place itself and stays on it, where Backspace works on the one
    // before.
    QTest::newRow("delete blanks the place") << 4 << 1 << del << QStringLiteral("03/0 /1963") << 4;
    QTest::newRow("delete on a separator blanks the next place")
        << 2 << 1 << del << QStringLiteral("03/ 5/1963") << 3;
    QTest::newRow("delete at the end") << 10 << 0 << del << QStringLiteral("03/05/1963") << 10;
    QTest::newRow("delete everything") << 0 << 10 << del << kEmpty << 0;
}

void TestFlatMaskEdit::erasing() {
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(int, key);
    QFETCH(QString, value);
    QFETCH(int, placeAfter);
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.date->setValue(QStringLiteral("03/05/1963"));
    sheet.focusDate(selectFrom, selectLength);
    QVERIFY(pressKey(Qt::Key(key)));
    QCOMPARE(sheet.date->value(), value);
    // Whatever was erased, the separators must still stand at 2 and 5.
    QCOMPARE(sheet.date->value().at(2), u'/');
    QCOMPARE(sheet.date->value().at(5), u'/');
    QCOMPARE(sheet.date->currentPlace(), placeAfter);
    QCOMPARE(sheet.beeps.count(), 0);
}

void TestFlatMaskEdit::moving_data() {
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectLength");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("placeAfter");
    QTest::addColumn<int>("lengthAfter");
    // One place selected is the normal state; length 0 occurs only at 10, behind the last place.
    QTest::newRow("right") << 0 << 1 << int(Qt::Key_Right) << 1 << 1;
    QTest::newRow("right over the separator") << 1 << 1 << int(Qt::Key_Right) << 3 << 1;
    QTest::newRow("right past the last place") << 9 << 1 << int(Qt::Key_Right) << 10 << 0;
    QTest::newRow("left over the separator") << 6 << 1 << int(Qt::Key_Left) << 4 << 1;
    QTest::newRow("left at the start") << 0 << 1 << int(Qt::Key_Left) << 0 << 1;
    QTest::newRow("left from the end") << 10 << 0 << int(Qt::Key_Left) << 9 << 1;
    // From a range, Left goes to its first place: 3 to 7 are selected, so 3.
    QTest::newRow("left from a range") << 3 << 5 << int(Qt::Key_Left) << 3 << 1;
    // Right goes to the place behind the range: 0 to 4 are selected, 5 is a separator, so 6.
    QTest::newRow("right from a range") << 0 << 5 << int(Qt::Key_Right) << 6 << 1;
    QTest::newRow("home") << 7 << 1 << int(Qt::Key_Home) << 0 << 1;
    // End goes behind the last place, not onto it.
    QTest::newRow("end") << 3 << 1 << int(Qt::Key_End) << 10 << 0;
}

void TestFlatMaskEdit::moving() {
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(int, key);
    QFETCH(int, placeAfter);
    QFETCH(int, lengthAfter);
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.date->setValue(QStringLiteral("03/05/1963"));
    sheet.focusDate(selectFrom, selectLength);
    QVERIFY(pressKey(Qt::Key(key)));
    QCOMPARE(sheet.date->currentPlace(), placeAfter);
    QCOMPARE(sheet.date->selectionLength(), lengthAfter);
    QCOMPARE(sheet.date->value(), QStringLiteral("03/05/1963"));
    // Moving is not editing, so leaving afterwards would check nothing.
    QVERIFY(!sheet.date->isUserModified());
}

void TestFlatMaskEdit::clickSelectsThePlace_data() {
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("place");
    QTest::newRow("first place") << 0 << 0;
    QTest::newRow("month") << 4 << 4;
    // The gap at 2 lies before the "/", which cannot be selected; the click goes on to the next
    // place, 3.
    QTest::newRow("before a separator") << 2 << 3;
    QTest::newRow("year") << 8 << 8;
}

void TestFlatMaskEdit::clickSelectsThePlace() {
    QFETCH(int, gap);
    QFETCH(int, place);
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.date->setValue(QStringLiteral("03/05/1963"));
    sheet.before->setFocus();
    // Looked up only now, with the date set and the window shown, since the positions depend on
    // the text laid out in the field.
    const QPoint at = pointBefore(sheet.date, gap);
    QVERIFY(at.x() >= 0);
    // The focus comes from outside, so the click must both give it and choose the place; selecting
    // everything, as Tab does, would be wrong here.
    QTest::mouseClick(sheet.date, Qt::LeftButton, {}, at);
    QVERIFY(sheet.date->hasFocus());
    QCOMPARE(sheet.date->selectionStart(), place);
    QCOMPARE(sheet.date->selectionLength(), 1);
    QCOMPARE(sheet.drags.count, 0);
    // Typing proves that the selected place is also the one the next digit fills.
    typeText(sheet.date, QStringLiteral("7"));
    QCOMPARE(sheet.date->value().at(place), u'7');
}

void TestFlatMaskEdit::pasting_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectLength");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("beeps");
    // Each row starts from 12/05/19 with two year digits missing, so a refused paste can be told
    // from an accepted one.
    QTest::newRow("date over all")
        << QStringLiteral("03/05/1963") << 0 << 10 << QStringLiteral("03/05/1963") << 0;
    QTest::newRow("digits over all")
        << QStringLiteral("03051963") << 0 << 10 << QStringLiteral("03/05/1963") << 0;
    // Blanks and line breaks around the copied text are dropped before it is read.
    QTest::newRow("digits over all, trimmed")
        << QStringLiteral(" 03051963\n") << 0 << 10 << QStringLiteral("03/05/1963") << 0;
    // One place is selected but four digits come: they fill 6 to 9 from the selection onwards, and
    // day and month stay.
    QTest::newRow("year at the year")
        << QStringLiteral("1963") << 6 << 1 << QStringLiteral("12/05/1963") << 0;
    // The shown form, as copied from such a field, is taken back with "_" as unfilled places.
    QTest::newRow("copied field with blanks")
        << QStringLiteral("12/05/19__") << 0 << 10 << QStringLiteral("12/05/19  ") << 0;
    QTest::newRow("short date") << QStringLiteral("3/5/1963") << 0 << 10
                                << QStringLiteral("3 /5 /1963") << 0;
    // The first eight digits fill the date and the other four are dropped without a beep.
    QTest::newRow("longer than the field")
        << QStringLiteral("123456789012") << 0 << 10 << QStringLiteral("12/34/5678") << 0;
    // One beep for the whole text; no part of it is used.
    QTest::newRow("letters refused")
        << QStringLiteral("abc") << 0 << 10 << QStringLiteral("12/05/19  ") << 1;
    // The separators must be those of the layout; the digits are not picked out from between the
    // dots.
    QTest::newRow("date with dots refused")
        << QStringLiteral("03.05.1963") << 0 << 10 << QStringLiteral("12/05/19  ") << 1;
}

void TestFlatMaskEdit::pasting() {
    QFETCH(QString, clipboard);
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(QString, value);
    QFETCH(int, beeps);
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.date->setValue(QStringLiteral("12/05/19  "));
    sheet.date->setFocus();
    sheet.date->setSelection(selectFrom, selectLength);
    QApplication::clipboard()->setText(clipboard);
    QVERIFY(pressKey(Qt::Key_V, Qt::ControlModifier));
    QCOMPARE(sheet.date->value(), value);
    QCOMPARE(sheet.beeps.count(), beeps);
    // An accepted paste counts as an edit even when it gives the same value again, as the copied
    // field with blanks does.
    QCOMPARE(sheet.date->isUserModified(), beeps == 0);
}

void TestFlatMaskEdit::cutAndUndo() {
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.date->setValue(QStringLiteral("03/05/1963"));
    sheet.tabIntoDate();
    // Emptied first, so that the text compared below is known to come from the cut.
    QApplication::clipboard()->clear();
    QVERIFY(pressKey(Qt::Key_X, Qt::ControlModifier));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("03/05/1963"));
    QCOMPARE(sheet.date->value(), kEmpty);
    QVERIFY(pressKey(Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(sheet.date->value(), QStringLiteral("03/05/1963"));
    // Ctrl+Shift+Z redoes the cut.
    QVERIFY(pressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
    QCOMPARE(sheet.date->value(), kEmpty);
    // Copy leaves the value alone.
    sheet.date->setValue(QStringLiteral("03/05/19  "));
    sheet.date->selectAll();
    QVERIFY(pressKey(Qt::Key_C, Qt::ControlModifier));
    // The clipboard gets the shown form with "_", while the value keeps blanks.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("03/05/19__"));
    QCOMPARE(sheet.date->value(), QStringLiteral("03/05/19  "));
}

// Each edit is one undo step; undoing every one gives back the text the program set, which
// then counts as unchanged: leaving checks nothing.
void TestFlatMaskEdit::undoGoesBackEditByEdit() {
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.date->setValue(QStringLiteral("12/05/19  "));
    sheet.tabIntoDate();
    // Replaces the selected date by "3" alone; that is one edit, so the last undo below brings
    // back the whole old date in one go.
    typeText(sheet.date, QStringLiteral("3"));
    typeText(sheet.date, QStringLiteral("1"));
    QVERIFY(pressKey(Qt::Key_Backspace));
    QCOMPARE(sheet.date->value(), QStringLiteral("3 /  /    "));
    // The values in the order undo reaches them: before the Backspace, before the "1", before the
    // "3".
    const QStringList steps = {QStringLiteral("31/  /    "), QStringLiteral("3 /  /    "),
                               QStringLiteral("12/05/19  ")};
    for (const QString& step : steps) {
        QVERIFY(pressKey(Qt::Key_Z, Qt::ControlModifier));
        QCOMPARE(sheet.date->value(), step);
    }
    // The flag follows the undo: back at the program's text, the field counts as untouched.
    QVERIFY(!sheet.date->isUserModified());
    QVERIFY(pressKey(Qt::Key_Z, Qt::ControlModifier)); // nothing before the program's text
    QCOMPARE(sheet.date->value(), QStringLiteral("12/05/19  "));
    QTest::keyClick(sheet.date, Qt::Key_Tab);
    QVERIFY(sheet.exam->hasFocus());
    QVERIFY(drainEventQueue()); // the check on leaving would have run by now
    QVERIFY(messages().isEmpty());

    // The history outlives leaving the field and coming back, so the undone edits can be redone.
    sheet.date->setFocus();
    QVERIFY(pressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
    QCOMPARE(sheet.date->value(), QStringLiteral("3 /  /    "));
    QVERIFY(sheet.date->isUserModified());
    QVERIFY(pressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
    QCOMPARE(sheet.date->value(), QStringLiteral("31/  /    "));
    // "31" with an empty year has been redone, so the date is modified again and its year is
    // missing.
    QTest::keyClick(sheet.date, Qt::Key_Tab); // redone edits are checked again
    QTRY_COMPARE(messages().size(), 1);
    QCOMPARE(messages().first(), FlatMaskEdit::failureMessage());
    QVERIFY(sheet.date->hasFocus());
}

// A text set by the program ("Nouveau", Escape) is where undo stops: nothing of the
// patient before comes back, from the keys or the edit menu.
void TestFlatMaskEdit::undoStopsAtTheTextSetByTheProgram() {
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.tabIntoDate();
    typeText(sheet.date, QStringLiteral("03051963"));
    // Clearing by the program drops the history, unlike erasing by the user, which can be undone.
    sheet.date->clear();
    QVERIFY(pressKey(Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(sheet.date->value(), kEmpty);

    typeText(sheet.date, QStringLiteral("0305"));
    QVERIFY(pressKey(Qt::Key_Escape));
    // Escape gives back the text from before the typing, here the empty date, and closes the
    // history as well.
    QCOMPARE(sheet.date->value(), kEmpty);
    QVERIFY(pressKey(Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(sheet.date->value(), kEmpty);
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(20, 9),
                              sheet.date->mapToGlobal(QPoint(20, 9)));
    QApplication::sendEvent(sheet.date, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* undo = actionNamed(menu, "edit-undo");
    QVERIFY(undo);
    // Keys and menu have to agree: the menu must not offer an undo that the keys refuse.
    QVERIFY(!undo->isEnabled());
    menu->close();
    QVERIFY(!sheet.date->isUserModified());
}

void TestFlatMaskEdit::checkOnLeaving_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typed");
    // The first unfilled place of the year, which the failed check selects. "120519" fills 6 and
    // 7, so 8; "1205" fills none, so 6.
    QTest::addColumn<int>("caret");
    QTest::newRow("tab, two year digits") << QStringLiteral("tab") << QStringLiteral("120519") << 8;
    QTest::newRow("backtab") << QStringLiteral("backtab") << QStringLiteral("120519") << 8;
    QTest::newRow("click elsewhere") << QStringLiteral("click") << QStringLiteral("120519") << 8;
    QTest::newRow("focus moved by the program")
        << QStringLiteral("program") << QStringLiteral("120519") << 8;
    QTest::newRow("enter") << QStringLiteral("enter") << QStringLiteral("120519") << 8;
    QTest::newRow("return, no year") << QStringLiteral("return") << QStringLiteral("1205") << 6;
    QTest::newRow("tab, three year digits")
        << QStringLiteral("tab") << QStringLiteral("1205196") << 9;
    QTest::newRow("tab, hole in the year")
        << QStringLiteral("tab") << QStringLiteral("//1 63") << 7;
}

void TestFlatMaskEdit::checkOnLeaving() {
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(int, caret);
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.date->setValue(kEmpty);
    sheet.tabIntoDate();
    if (typed.contains(u' ')) { // a hole: type around it, then blank the place
        // remove() changes typed itself: "//1 63" becomes "//163". Its first three characters jump
        // to the year and fill place 6, Right steps over 7, and mid(3) puts "63" at 8 and 9. The
        // hole is then at 7.
        typeText(sheet.date, typed.remove(u' ').left(3));
        QVERIFY(pressKey(Qt::Key_Right));
        typeText(sheet.date, typed.mid(3));
    } else {
        typeText(sheet.date, typed);
    }
    const QString typedValue = sheet.date->value();
    // Counts from here, so that the one beep expected below is that of the check.
    sheet.beeps.clear();

    // Enter and Return check without leaving the field; the other ways move the focus first and
    // have it brought back.
    if (how == QLatin1String("tab"))
        QTest::keyClick(sheet.date, Qt::Key_Tab);
    else if (how == QLatin1String("backtab"))
        QTest::keyClick(sheet.date, Qt::Key_Backtab, Qt::ShiftModifier);
    else if (how == QLatin1String("click"))
        QTest::mouseClick(sheet.after, Qt::LeftButton, {}, QPoint(5, 5));
    else if (how == QLatin1String("program"))
        sheet.after->setFocus();
    else if (how == QLatin1String("enter"))
        QVERIFY(pressKey(Qt::Key_Enter, Qt::KeypadModifier));
    else
        QVERIFY(pressKey(Qt::Key_Return));

    // Waits, since the check runs from the event queue after the focus has changed.
    QTRY_COMPARE(messages().size(), 1);
    QCOMPARE(messages().first(), QStringLiteral("Valeur d'entrée incorrecte. Utiliser Echap pour "
                                                "abandonner les modifications"));
    QCOMPARE(sheet.beeps.count(), 1);
    QVERIFY(sheet.date->hasFocus());
    QCOMPARE(QApplication::focusWidget(), sheet.date);
    QCOMPARE(sheet.date->selectionStart(), caret);
    QCOMPARE(sheet.date->selectionLength(), 1);
    QCOMPARE(sheet.date->value(), typedValue); // kept for correction
    QVERIFY(sheet.date->isUserModified());

    // Still wrong: the next attempt to leave fails again, once.
    QVERIFY(drainEventQueue());
    // Giving the focus back must not set off a second check.
    QCOMPARE(messages().size(), 1);
    QTest::keyClick(sheet.date, Qt::Key_Tab);
    QTRY_COMPARE(messages().size(), 2);
    QVERIFY(sheet.date->hasFocus());
}

void TestFlatMaskEdit::checkPassesWithFullYear_data() {
    QTest::addColumn<QString>("typed");
    // The check looks at the four year places alone: a missing day or month passes, and so does
    // month 13.
    QTest::newRow("full date") << QStringLiteral("03051963");
    QTest::newRow("year only") << QStringLiteral("//1963");
    QTest::newRow("month out of range") << QStringLiteral("31131963");
}

void TestFlatMaskEdit::checkPassesWithFullYear() {
    QFETCH(QString, typed);
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.tabIntoDate();
    typeText(sheet.date, typed);
    // Return in a field that passes goes on as in any QLineEdit, with its usual signal.
    QSignalSpy returns(sheet.date, &QLineEdit::returnPressed);
    QVERIFY(pressKey(Qt::Key_Return));
    QCOMPARE(returns.count(), 1);
    QTest::keyClick(sheet.date, Qt::Key_Tab);
    QVERIFY(sheet.exam->hasFocus());
    // Gives a late check the time to show up before its absence is stated.
    QVERIFY(drainEventQueue());
    QVERIFY(messages().isEmpty());
    QCOMPARE(sheet.beeps.count(), 0);
    QVERIFY(sheet.exam->hasFocus());
}

void TestFlatMaskEdit::noCheckWhenUnchanged_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("editThenSet");
    QTest::newRow("empty, tabbed through") << kEmpty << false;
    // A year of two digits would fail if the user had typed it; as the program's text it passes
    // unchecked.
    QTest::newRow("short year set by the program") << QStringLiteral("12/05/19  ") << false;
    QTest::newRow("edited, then set by the program") << kEmpty << true;
}

void TestFlatMaskEdit::noCheckWhenUnchanged() {
    QFETCH(QString, start);
    QFETCH(bool, editThenSet);
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.date->setValue(start);
    sheet.tabIntoDate();
    if (editThenSet) {
        typeText(sheet.date, QStringLiteral("12"));
        // The program's text replaces the typed "12" and clears the modified flag, so the short
        // year is not checked.
        sheet.date->setValue(QStringLiteral("12/05/19  "));
    }
    QTest::keyClick(sheet.date, Qt::Key_Tab);
    QVERIFY(sheet.exam->hasFocus());
    sheet.date->setFocus();
    // Leaving by Tab and confirming by Return are both tried, as each can start the check.
    QVERIFY(pressKey(Qt::Key_Return));
    QVERIFY(drainEventQueue());
    QVERIFY(messages().isEmpty());
    QCOMPARE(sheet.beeps.count(), 0);
}

void TestFlatMaskEdit::checkWhenClickingADropDownList() {
    // The click that takes the focus also opens the list: the check still comes once, and
    // the focus ends in the date.
    Sheet sheet;
    // Added here since Sheet has no such list; the window deletes it.
    auto* sex = new talviren::FlatComboBox(&sheet.window);
    sex->setGeometry(120, 34, 70, 19);
    sex->addItems({QStringLiteral("Masculin"), QStringLiteral("Féminin")});
    QVERIFY(sheet.show());
    sheet.tabIntoDate();
    typeText(sheet.date, QStringLiteral("120519"));
    QTest::mouseClick(sex, Qt::LeftButton, {}, QPoint(10, 9));
    QTRY_COMPARE(messages().size(), 1);
    QCOMPARE(sheet.beeps.count(), 1);
    // The list may or may not still be open at this point; both cases lead on to the same end
    // state.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // Closing a popup can leave the window inactive, and QApplication::focusWidget() would then
    // not be the date.
    if (!sheet.window.isActiveWindow()) {
        sheet.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet.window));
    }
    QCOMPARE(QApplication::focusWidget(), sheet.date);
    QCOMPARE(sheet.date->selectionStart(), 8);
    QVERIFY(drainEventQueue());
    QCOMPARE(messages().size(), 1);
    // The click opened the list at most; it chose nothing.
    QCOMPARE(sex->currentIndex(), 0);
}

void TestFlatMaskEdit::noCheckOnWindowDeactivation() {
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.tabIntoDate();
    typeText(sheet.date, QStringLiteral("120519"));
    {
        // Lives only within this block: its end destroys the other window, so that the activation
        // can go back to the sheet.
        QWidget other;
        other.setGeometry(300, 300, 100, 50);
        auto* field = new QLineEdit(&other);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Another field takes the focus, but in another window; for the sheet the date has not
        // been left.
        field->setFocus();
        QVERIFY(drainEventQueue());
        QVERIFY(messages().isEmpty());
    }
    sheet.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&sheet.window));
    QVERIFY(drainEventQueue());
    // Neither going nor coming back checks the date, though it is edited and its year is short.
    QVERIFY(messages().isEmpty());
    QCOMPARE(sheet.beeps.count(), 0);
    QCOMPARE(sheet.date->value(), QStringLiteral("12/05/19  "));
    QVERIFY(sheet.date->hasFocus());
}

void TestFlatMaskEdit::noCheckWhenAPopupOpens() {
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.tabIntoDate();
    typeText(sheet.date, QStringLiteral("120519"));
    QMenu menu(&sheet.window);
    menu.addAction(QStringLiteral("x"));
    // The popup takes the keyboard while the date remains the field being edited, so the check has
    // to wait.
    menu.popup(sheet.window.mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu.isVisible());
    QVERIFY(drainEventQueue());
    menu.close();
    QVERIFY(drainEventQueue());
    QVERIFY(messages().isEmpty());
    QCOMPARE(sheet.beeps.count(), 0);
}

void TestFlatMaskEdit::checkWithRealModalBox_data() {
    QTest::addColumn<bool>("clickList");
    QTest::newRow("tab") << false;
    QTest::newRow("click on a drop-down list") << true;
}

void TestFlatMaskEdit::checkWithRealModalBox() {
    QFETCH(bool, clickList);
    Sheet sheet;
    auto* sex = new talviren::FlatComboBox(&sheet.window);
    sex->setGeometry(120, 34, 70, 19);
    sex->addItems({QStringLiteral("Masculin"), QStringLiteral("Féminin")});
    QVERIFY(sheet.show());
    // Counts the boxes. The presenter set below takes the place of the recorder's, so messages()
    // is not used in this test.
    int shown = 0;
    QString boxText;
    talviren::setFailurePresenter([&](const QString& message) {
        ++shown;
        // The presenter adds the full stop, which is why the expected box text ends in one and the
        // recorded messages do not.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("TALVIREN Version 1.0"),
                        message + u'.', QMessageBox::Ok, &sheet.window);
        // Blocks in an event loop of its own until the box is answered; the timer below fires
        // within that loop.
        box.exec();
    });
    QTimer answer;
    QPointer<QWidget> last; // becomes null once the box is gone
    int answered = 0;
    connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The timer can fire again before the box has closed; comparing with the last one answers
        // each box once.
        if (!modal || modal == last)
            return;
        last = modal;
        ++answered;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            boxText = box->text();
        // Return presses the box's default button, its only one.
        QTest::keyClick(modal, Qt::Key_Return);
    });
    answer.start(50);

    sheet.tabIntoDate();
    typeText(sheet.date, QStringLiteral("120519"));
    if (clickList)
        QTest::mouseClick(sex, Qt::LeftButton, {}, QPoint(10, 9));
    else
        QTest::keyClick(sheet.date, Qt::Key_Tab);
    // Waits for the answer and then for the box to be gone; what follows looks at the state after
    // both.
    QTRY_COMPARE(answered, 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(drainEventQueue());
    answer.stop();

    QCOMPARE(shown, 1); // the box taking the focus sets off no second check
    QCOMPARE(answered, 1);
    QCOMPARE(boxText, QStringLiteral("Valeur d'entrée incorrecte. Utiliser Echap pour abandonner "
                                     "les modifications."));
    QCOMPARE(sheet.beeps.count(), 1);
    // The focus is back in the field; the window gets it again once active (with no
    // window manager off screen, nobody reactivates it for us).
    QCOMPARE(sheet.window.focusWidget(), sheet.date);
    // The list that the click may have opened must not stay open over the returned focus.
    QVERIFY(!QApplication::activePopupWidget());
    if (!sheet.window.isActiveWindow()) {
        sheet.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet.window));
    }
    QVERIFY(sheet.date->hasFocus());
    QCOMPARE(sheet.date->selectionStart(), 8);
    QCOMPARE(sheet.date->selectionLength(), 1);

    // Escape abandons the typing: the field is empty again and leaves without a word.
    QVERIFY(pressKey(Qt::Key_Escape));
    QCOMPARE(sheet.date->value(), kEmpty);
    QTest::keyClick(sheet.date, Qt::Key_Tab);
    QVERIFY(drainEventQueue());
    // Still the one box from before: the restored date leaves unchecked.
    QCOMPARE(shown, 1);
    QVERIFY(sheet.exam->hasFocus());
}

void TestFlatMaskEdit::escapeRestoresTheTextOnEntry_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("afterFailure");
    // The failed check hands the focus back, yet the text Escape restores is still the one from
    // the first entry, not the wrong date found on that return.
    QTest::newRow("empty, after a failed check") << kEmpty << true;
    QTest::newRow("full date, before leaving") << QStringLiteral("03/05/1963") << false;
    QTest::newRow("full date, after a failed check") << QStringLiteral("03/05/1963") << true;
}

void TestFlatMaskEdit::escapeRestoresTheTextOnEntry() {
    QFETCH(QString, start);
    QFETCH(bool, afterFailure);
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.date->setValue(start);
    sheet.tabIntoDate();
    typeText(sheet.date, QStringLiteral("120519"));
    if (afterFailure) {
        QTest::keyClick(sheet.date, Qt::Key_Tab);
        QTRY_COMPARE(messages().size(), 1);
        QVERIFY(sheet.date->hasFocus());
    }
    // Made after the typing and the failed check, so that it counts the change made by Escape
    // alone.
    QSignalSpy changes(sheet.date, &FlatMaskEdit::valueChanged);
    QVERIFY(pressKey(Qt::Key_Escape));
    QCOMPARE(sheet.date->value(), start);
    // The whole date comes back in one change, not place by place.
    QCOMPARE(changes.count(), 1);
    QVERIFY(!sheet.date->isUserModified());
    // Escape was used up by the field; a key passed on would have reached the window's list.
    QVERIFY(sheet.window.keys.isEmpty());
    QTest::keyClick(sheet.date, Qt::Key_Tab);
    QVERIFY(drainEventQueue());
    // No new message after Escape: one stays one, none stays none.
    QCOMPARE(messages().size(), afterFailure ? 1 : 0);
    QVERIFY(sheet.exam->hasFocus());
}

void TestFlatMaskEdit::escapeUnchangedGoesToTheWindow() {
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.date->setValue(QStringLiteral("03/05/1963"));
    sheet.tabIntoDate();
    QVERIFY(pressKey(Qt::Key_Escape));
    // With nothing to restore the field ignores the key and the window gets it, where Escape can
    // have a meaning of its own.
    QCOMPARE(sheet.window.keys, QList<int>{Qt::Key_Escape});
    QCOMPARE(sheet.date->value(), QStringLiteral("03/05/1963"));
}

void TestFlatMaskEdit::retypedAfterEscapeIsChecked_data() {
    QTest::addColumn<Qt::Key>("leave");
    QTest::addColumn<QString>("answer");
    // False leaves the wrong date as it is, to show that the next attempt to leave is checked as
    // well.
    QTest::addColumn<bool>("escape");
    QTest::newRow("Tab, OK clicked, Escape, retyped")
        << Qt::Key_Tab << QStringLiteral("click") << true;
    QTest::newRow("Tab, Enter, Escape, retyped") << Qt::Key_Tab << QStringLiteral("enter") << true;
    QTest::newRow("Return, OK clicked, Escape, retyped")
        << Qt::Key_Return << QStringLiteral("click") << true;
    QTest::newRow("Tab, OK clicked, left again as it was")
        << Qt::Key_Tab << QStringLiteral("click") << false;
}

// After a failed check the error box closes; then, as the user does in the window that had
// the box, the keys go to that window (no window manager hands it the activation back: the
// program's activation return does, as start-up installs it). Escape empties the field,
// the new digits change it again, and leaving it checks it again.
void TestFlatMaskEdit::retypedAfterEscapeIsChecked() {
    QFETCH(Qt::Key, leave);
    QFETCH(QString, answer);
    QFETCH(bool, escape);
    // Must live for the whole test: it gives the activation back to the window each time a box
    // closes, and the keys below depend on that.
    const talviren::ModalActivationReturn activationReturn;
    Sheet sheet;
    QVERIFY(sheet.show());
    QStringList boxTexts;
    talviren::setFailurePresenter([&](const QString& message) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("TALVIREN Version 1.0"),
                        message + u'.', QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    });
    QTimer answerer;
    QPointer<QWidget> last;
    connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The same guard as in the other test: a box that is still closing is not answered twice.
        if (!box || box == last)
            return;
        last = box;
        boxTexts << box->text();
        // A click and a key close the box with different events behind them; the date must behave
        // alike after both.
        if (answer == QLatin1String("click"))
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton, {});
        else
            QTest::keyClick(box, Qt::Key_Return);
    });
    answerer.start(50);
    // Exists once the window has been shown. Keys sent to it go to whichever widget holds the
    // focus, so focus and activation must be right for them to arrive.
    QWindow* window = sheet.window.windowHandle();
    // Digits only: the key code is Key_0 plus the digit's value, so any other character would give
    // a wrong key.
    const auto type = [window](const QString& digits) {
        for (QChar digit : digits)
            QTest::keyClick(window, Qt::Key(Qt::Key_0 + digit.digitValue()));
    };

    sheet.date->setValue(kEmpty);
    sheet.tabIntoDate();
    type(QStringLiteral("120519"));
    QTest::keyClick(window, leave);
    QTRY_COMPARE(boxTexts.size(), 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Asks the window for its focus widget, which holds even while the window is not active.
    QCOMPARE(sheet.window.focusWidget(), sheet.date);

    QString typedValue = QStringLiteral("12/05/19  ");
    if (escape) {
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(sheet.date->value(), kEmpty);
        type(QStringLiteral("0101"));
        // "0101" fills day and month and leaves the year empty, so the second check fails at 6
        // instead of 8.
        typedValue = QStringLiteral("01/01/    ");
    }
    QCOMPARE(sheet.date->value(), typedValue);
    QVERIFY(sheet.date->isUserModified());
    // The first check has beeped already; from here one beep is expected for the second.
    sheet.beeps.clear();
    QTest::keyClick(window, Qt::Key_Tab);
    QTRY_COMPARE(boxTexts.size(), 2);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    answerer.stop();
    QCOMPARE(boxTexts.last(), QStringLiteral("Valeur d'entrée incorrecte. Utiliser Echap pour "
                                             "abandonner les modifications."));
    QCOMPARE(sheet.beeps.count(), 1);
    QCOMPARE(sheet.window.focusWidget(), sheet.date);
    QCOMPARE(sheet.date->selectionStart(), escape ? 6 : 8);
    QCOMPARE(sheet.date->value(), typedValue);
}

void TestFlatMaskEdit::readOnlyIsDisplayOnly() {
    Sheet sheet;
    QVERIFY(sheet.show());
    // setReadOnly(true), called in Sheet, brings the whole display-only behaviour: focus by Tab
    // but not by click, and a drag on pressing.
    QCOMPARE(sheet.exam->focusPolicy(), Qt::TabFocus);
    QVERIFY(sheet.exam->isDisplayOnly());

    // A click: the drag, no focus, no caret.
    sheet.before->setFocus();
    QSignalSpy started(sheet.exam, &FlatMaskEdit::dragStarted);
    QTest::mouseClick(sheet.exam, Qt::LeftButton, {}, QPoint(30, 9));
    QCOMPARE(started.count(), 1);
    QCOMPARE(sheet.drags.count, 1);
    QVERIFY(sheet.before->hasFocus());
    QVERIFY(!sheet.exam->hasSelectedText());

    // Tab reaches it, selects it all, copies; nothing can be typed; never a check.
    QTest::keyClick(sheet.before, Qt::Key_Tab);
    // Passes through the date, which is unchanged and therefore lets go without a check.
    QTest::keyClick(sheet.date, Qt::Key_Tab);
    QVERIFY(sheet.exam->hasFocus());
    QCOMPARE(sheet.exam->selectedText(), QStringLiteral("27/01/2025"));
    QApplication::clipboard()->clear();
    QVERIFY(pressKey(Qt::Key_C, Qt::ControlModifier));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("27/01/2025"));
    typeText(sheet.exam, QStringLiteral("1/x"));
    // pressKey() reports only that some widget had the focus; the value compared below shows that
    // nothing was erased.
    QVERIFY(pressKey(Qt::Key_Delete));
    QVERIFY(pressKey(Qt::Key_Backspace));
    QCOMPARE(sheet.exam->value(), QStringLiteral("27/01/2025"));
    QVERIFY(!sheet.exam->isUserModified());
    QTest::keyClick(sheet.exam, Qt::Key_Tab);
    QVERIFY(drainEventQueue());
    QVERIFY(messages().isEmpty());
    // Refused keys stay silent here, unlike in the editable date.
    QCOMPARE(sheet.beeps.count(), 0);
    QVERIFY(sheet.after->hasFocus());
}

void TestFlatMaskEdit::accessibleTextIsTheValue_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("empty") << kEmpty;
    QTest::newRow("partial") << QStringLiteral("12/05/19  ");
    QTest::newRow("full") << QStringLiteral("03/05/1963");
}

void TestFlatMaskEdit::accessibleTextIsTheValue() {
    // An assistive tool is given the value with blanks, not the "_" drawn for unfilled places.
    QFETCH(QString, value);
    Sheet sheet;
    sheet.date->setValue(value);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(sheet.date);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Date de naissance"));
    QCOMPARE(iface->text(QAccessible::Value), value);
    QAccessibleTextInterface* text = iface->textInterface();
    QVERIFY(text);
    // Ten for the empty date too, since unfilled places count as characters.
    QCOMPARE(text->characterCount(), 10);
    QCOMPARE(text->text(0, 10), value);
    // The end index is not included, so 6 to 10 is the year.
    QCOMPARE(text->text(6, 10), value.mid(6));
    QVERIFY(iface->state().editable);
    QVERIFY(!iface->state().readOnly);

    QAccessibleInterface* exam = QAccessible::queryAccessibleInterface(sheet.exam);
    QCOMPARE(exam->text(QAccessible::Value), QStringLiteral("27/01/2025"));
    QVERIFY(exam->state().readOnly);
}

void TestFlatMaskEdit::rightClickShowsMaskedEditMenu() {
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.date->setValue(QStringLiteral("03/05/1963"));
    sheet.date->setFocus();
    sheet.date->selectAll();

    // Sends a new request each time, because the menu's enabled actions depend on selection,
    // clipboard and history at that moment.
    auto openMenu = [&]() -> QMenu* {
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(20, 9),
                                  sheet.date->mapToGlobal(QPoint(20, 9)));
        QApplication::sendEvent(sheet.date, &request);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };

    QMenu* menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(sheet.window.contextMenuRequests, 0);
    QVERIFY(actionNamed(menu, "edit-copy"));
    QVERIFY(actionNamed(menu, "select-all"));
    QAction* remove = actionNamed(menu, "edit-delete");
    QVERIFY(remove && remove->isEnabled());
    // Deleting from the menu must take the same path as the Delete key, or it would remove the
    // separators as plain text.
    remove->trigger();
    menu->close();
    QCOMPARE(sheet.date->value(), kEmpty); // through the mask: the separators stay
    QVERIFY(sheet.date->isUserModified());

    QApplication::clipboard()->setText(QStringLiteral("03051963"));
    // Selected again so that the paste begins at place 0.
    sheet.date->selectAll();
    menu = openMenu();
    QVERIFY(menu);
    QAction* paste = actionNamed(menu, "edit-paste");
    QVERIFY(paste && paste->isEnabled());
    paste->trigger();
    menu->close();
    QCOMPARE(sheet.date->value(), QStringLiteral("03/05/1963"));

    menu = openMenu();
    QAction* undo = actionNamed(menu, "edit-undo");
    QVERIFY(undo && undo->isEnabled());
    // Takes back the paste alone and stops at the state after the deletion, so each menu action is
    // one undo step.
    undo->trigger();
    menu->close();
    QCOMPARE(sheet.date->value(), kEmpty);
}

void TestFlatMaskEdit::pointerShape() {
    FlatMaskEdit edit;
    QCOMPARE(edit.cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(edit.focusPolicy(), Qt::StrongFocus);
    // setReadOnly() alone switches to the arrow, with no separate call for the display-only mode.
    edit.setReadOnly(true);
    QCOMPARE(edit.cursor().shape(), Qt::ArrowCursor);
}

void TestFlatMaskEdit::flatLook() {
    QWidget window;
    window.resize(150, 40);
    auto* edit = new FlatMaskEdit(&window);
    edit->setGeometry(10, 10, 105, 19);
    // Plain white, so that the dark pixels looked for below can only come from the text.
    edit->setFieldColor(QColor(255, 255, 255));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = edit->grab().toImage();
    QCOMPARE(image.size(), QSize(105, 19));
    const QColor border(160, 150, 131);
    for (QPoint p : {QPoint(0, 0), QPoint(104, 18), QPoint(0, 9), QPoint(104, 9)})
        QCOMPARE(image.pixelColor(p), border);
    // The field is empty, so at x = 100 there is no text and the background shows.
    for (QPoint p : {QPoint(1, 9), QPoint(2, 9), QPoint(50, 1), QPoint(50, 17), QPoint(100, 9)})
        QCOMPARE(image.pixelColor(p), QColor(255, 255, 255));
    // The "_" of the unfilled places: dark pixels in the text's row band.
    bool dark = false;
    // y 3 to 15 and x 3 to 19 lie inside border and margin and cover the first places. Any dark
    // pixel will do, as the exact shape of "_" depends on the font; both loops stop at the first.
    for (int y = 3; y < 16 && !dark; ++y)
        for (int x = 3; x < 20 && !dark; ++x)
            dark = image.pixelColor(x, y).lightness() < 100;
    QVERIFY(dark);
}

QTEST_MAIN(TestFlatMaskEdit)
#include "tst_flatmaskedit.moc"
