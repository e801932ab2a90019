/*
 * Puts text into a one-line edit field by every path the tests name (keys, clipboard, menu, drop,
 * input method, program, assistive tool) and checks that capitals, the single line and undo hold
 * on each. A second group treats the display-only mode, where a click starts a drag instead of
 * taking the focus and the text can be selected and copied but not changed. Tests that need focus,
 * drags or menus build a Sheet and show it first; the others use a bare field. The clipboard is
 * shared by the whole application, so each test that reads or pastes it sets or clears it
 * beforehand.
 */
#include "widgets/displayonly.h"
#include "widgets/flatedit.h"

#include "../support/dragrecorder.h"
#include "../support/recordingwindow.h"
#include "../support/textinput.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using talviren::FlatEdit;

namespace {

// An editable field, then a display-only one, then another editable one.
struct Sheet {
    RecordingWindow window;
    // Counts the drags and keeps their source widget, so that a test can check a drag without
    // running one.
    DragRecorder drags;
    FlatEdit* first;
    FlatEdit* result;
    FlatEdit* last;

    // The fields' drags are recorded, or real ones.
    explicit Sheet(bool recordDrags = true) {
        // An empty starter leaves the field with its default, which runs a real QDrag;
        // displayOnlyRealDragChangesNothing() asks for that.
        const talviren::DragStarter start = recordDrags ? drags.starter() : nullptr;
        // The order of creation is also the tab order: first, result, last.
        // displayOnlyReachedByTabSelectsAllAndCopies() walks through it.
        first = new FlatEdit(&window, start);
        result = new FlatEdit(&window, start);
        last = new FlatEdit(&window, start);
        window.resize(200, 100);
        first->setGeometry(10, 10, 105, 19);
        result->setGeometry(10, 34, 105, 19);
        last->setGeometry(10, 58, 105, 19);
        result->setDisplayOnly(true);
        // Set after the field has become display-only: the mode stops the user's changes, not the
        // program's.
        result->setText(QStringLiteral("42,4186046511628"));
    }
    bool show() { return window.showActive(); }
};

// Null when no popup is open or when the popup is not a menu, so callers test the result before
// they use it.
QMenu* openMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

} // namespace

class TestFlatEdit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void upperCaseTyping_data();
    void upperCaseTyping();
    void upperCaseSetAndPasted_data();
    void upperCaseSetAndPasted();
    void upperCaseTurnedOnConvertsPresentText();
    void upperCaseTypingKeepsUndo();
    void mixedCaseKeepsTyping();

    void oneLine_data();
    void oneLine();
    void pasteInTheMiddleIsOneUndoStep_data();
    void pasteInTheMiddleIsOneUndoStep();

    void displayOnlyClickStartsDragWithoutFocus_data();
    void displayOnlyClickStartsDragWithoutFocus();
    void displayOnlyRealDragChangesNothing();
    void displayOnlyDragDataIsRefusedByLineEdits();
    void displayOnlyReachedByTabSelectsAllAndCopies();
    void displayOnlyTypingChangesNothing();
    void editableClickFocusesAndPlacesCaret();

    void rightClickShowsEditMenuOnly_data();
    void rightClickShowsEditMenuOnly();
    void pointerShape();

    void flatLook_data();
    void flatLook();

    void accessibleStates();
    void accessibleEditingKeepsTheFieldsRules();
    void accessibleCharacterPlaces();
};

// Runs after each data row, even when a failed QVERIFY has left the test before its own
// menu->close(), so that no open popup takes the next row's events.
void TestFlatEdit::cleanup() {
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

void TestFlatEdit::upperCaseTyping_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QStringLiteral("dupont") << QStringLiteral("DUPONT");
    QTest::newRow("mixed") << QStringLiteral("Le Gall") << QStringLiteral("LE GALL");
    QTest::newRow("accents") << QStringLiteral("éèêëàçôûïñ") << QStringLiteral("ÉÈÊËÀÇÔÛÏÑ");
    QTest::newRow("compound") << QStringLiteral("jean-françois") << QStringLiteral("JEAN-FRANÇOIS");
    // Characters without a capital pass through unchanged, the trailing blank included.
    QTest::newRow("digits and signs") << QStringLiteral("a1'b ") << QStringLiteral("A1'B ");
    // One letter for one: "ß" has no single-letter capital and stays.
    QTest::newRow("sharp s") << QStringLiteral("strauß") << QStringLiteral("STRAUß");
}

void TestFlatEdit::upperCaseTyping() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    FlatEdit edit;
    edit.setUpperCase(true);
    typeText(&edit, typed);
    QCOMPARE(edit.text(), shown);
    // text() is what is stored and displayText() what is drawn: comparing both shows that the
    // capitals are really held, not just painted.
    QCOMPARE(edit.displayText(), shown);
    // Conversion keeps the length, so the caret stands after the last typed letter.
    QCOMPARE(edit.cursorPosition(), shown.size());
}

void TestFlatEdit::upperCaseSetAndPasted_data() {
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("stored");
    QTest::newRow("set") << false << QStringLiteral("dupont") << QStringLiteral("DUPONT");
    QTest::newRow("set accented") << false << QStringLiteral("léa") << QStringLiteral("LÉA");
    QTest::newRow("pasted") << true << QStringLiteral("martin") << QStringLiteral("MARTIN");
    QTest::newRow("pasted accented")
        << true << QStringLiteral("hélène") << QStringLiteral("HÉLÈNE");
}

void TestFlatEdit::upperCaseSetAndPasted() {
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, stored);
    FlatEdit edit;
    edit.setUpperCase(true);
    // Both ways in must give the same stored text: paste goes through the field's key handling,
    // setText() comes from the program.
    if (paste) {
        QApplication::clipboard()->setText(input);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        edit.setText(input);
    }
    QCOMPARE(edit.text(), stored);
}

void TestFlatEdit::upperCaseTurnedOnConvertsPresentText() {
    FlatEdit edit;
    edit.setText(QStringLiteral("composition"));
    edit.setUpperCase(true);
    QCOMPARE(edit.text(), QStringLiteral("COMPOSITION"));
    // Turning capitals off does not bring the old letters back; it only stops the conversion of
    // what comes next, hence the small x after the capitals.
    edit.setUpperCase(false);
    typeText(&edit, QStringLiteral("x"));
    QCOMPARE(edit.text(), QStringLiteral("COMPOSITIONx"));
}

void TestFlatEdit::upperCaseTypingKeepsUndo() {
    FlatEdit edit;
    edit.setUpperCase(true);
    typeText(&edit, QStringLiteral("ab"));
    // QLineEdit::setText() clears the undo history. Converting by setting the whole text again
    // after each key would therefore leave nothing to undo here.
    QVERIFY(edit.isUndoAvailable());
    // Letters typed in a row form one undo step, so a single undo() takes away both.
    edit.undo();
    QCOMPARE(edit.text(), QString());
}

void TestFlatEdit::mixedCaseKeepsTyping() {
    FlatEdit edit;
    typeText(&edit, QStringLiteral("Rozoded é"));
    QCOMPARE(edit.text(), QStringLiteral("Rozoded é"));
}

void TestFlatEdit::oneLine_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("upperCase");
    QTest::addColumn<QString>("input");
    // What the field holds in the end, which depends on the path: pasted control characters turn
    // into blanks, typed ones vanish.
    QTest::addColumn<QString>("held");
    // A line break, a tab, U+0001, an escape sequence and DEL.
    const QString hostile = QStringLiteral("ligne1\nligne2\tTAB\u0001\u001b[31mRED\u007f fin");
    // A run of control characters becomes one blank: U+0001 and the escape character together give
    // the one before "[31m". DEL gives a blank of its own beside the one already there, hence two
    // before "fin". The printable rest of the escape sequence stays.
    const QString firstName = QStringLiteral("ligne1 ligne2 TAB [31mRED  fin");
    const QString surname = QStringLiteral("LIGNE1 LIGNE2 TAB [31MRED  FIN");
    // Five paths with two fields each give ten rows with the same input; a path that skipped the
    // clean-up would fail under its own name.
    for (const char* path : {"paste key", "menu paste", "drop", "input method", "set"}) {
        QTest::addRow("%s, first name", path) << path << false << hostile << firstName;
        QTest::addRow("%s, surname", path) << path << true << hostile << surname;
    }
    // Typing: a key's control characters are not text.
    QTest::newRow("typed as one key")
        << "key" << false << hostile << QStringLiteral("ligne1ligne2TAB[31mRED fin");
    QTest::newRow("typed as one key, surname")
        << "key" << true << hostile << QStringLiteral("LIGNE1LIGNE2TAB[31MRED FIN");
    // "keys" matches none of the names that oneLine() compares with and ends in its last branch,
    // one event per character; "key" sends the whole string in one event.
    QTest::newRow("typed one key at a time")
        << "keys" << false << hostile << QStringLiteral("ligne1ligne2TAB[31mRED fin");
    // Carriage return and line feed are one run, so one blank and not two.
    QTest::newRow("pasted, Windows line break")
        << "paste key" << false << QStringLiteral("Dupont\r\nMartin")
        << QStringLiteral("Dupont Martin");
    // Blanks made from breaks at the ends are kept: "\n\t" gives one in front and "\r\n" one
    // behind, without trimming.
    QTest::newRow("pasted, breaks at both ends")
        << "paste key" << true << QStringLiteral("\n\tdupont\r\n") << QStringLiteral(" DUPONT ");
    // Four separate breaks or controls, each between two letters, so four blanks.
    QTest::newRow("pasted, Unicode breaks and C1 controls")
        << "paste key" << false << QStringLiteral("A\u2028B\u2029C\u0085D\u009fE")
        << QStringLiteral("A B C D E");
    // Blanks of other kinds and format characters are text.
    QTest::newRow("pasted, no-break space and joiner")
        << "paste key" << false << QStringLiteral("L\u00e9a\u00a0Marie a\u200db")
        << QStringLiteral("L\u00e9a\u00a0Marie a\u200db");
}

void TestFlatEdit::oneLine() {
    QFETCH(QString, path);
    QFETCH(bool, upperCase);
    QFETCH(QString, input);
    QFETCH(QString, held);
    Sheet sheet;
    QVERIFY(sheet.show());
    FlatEdit* field = sheet.first;
    field->setUpperCase(upperCase);
    field->setFocus();
    // Set for each path, though just the two paste paths read it.
    QApplication::clipboard()->setText(input);

    if (path == QLatin1String("paste key")) {
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else if (path == QLatin1String("menu paste")) {
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(20, 9),
                                  field->mapToGlobal(QPoint(20, 9)));
        QApplication::sendEvent(field, &request);
        QMenu* menu = openMenu();
        QVERIFY(menu);
        QAction* paste = actionNamed(menu, "edit-paste");
        QVERIFY(paste && paste->isEnabled());
        // Triggering the action runs the menu's own paste without a click at a position in the
        // menu.
        paste->trigger();
        menu->close();
    } else if (path == QLatin1String("drop")) {
        QMimeData data;
        data.setText(input);
        const QPoint at(20, 9);
        // The three events come in the order a real drag sends them. A drop is offered only to a
        // widget that has accepted the enter, so that is checked before going on.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        QVERIFY(drop.isAccepted());
    } else if (path == QLatin1String("input method")) {
        QInputMethodEvent commit;
        // A commit string reaches the field without any key event, so a filter placed on key
        // presses alone would miss it.
        commit.setCommitString(input);
        QApplication::sendEvent(field, &commit);
    } else if (path == QLatin1String("set")) {
        field->setText(input);
    } else if (path == QLatin1String("key")) {
        // One press that carries the whole string as its text, with no key code to go by.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, input);
        QApplication::sendEvent(field, &press);
    } else {
        typeText(field, input);
    }

    QCOMPARE(field->text(), held);
    QCOMPARE(field->displayText(), held);
    // After each path the caret must stand behind the cleaned text; one computed from the length
    // of the raw input would lie too far right.
    QCOMPARE(field->cursorPosition(), held.size());
    QVERIFY(field->hasFocus());
}

void TestFlatEdit::pasteInTheMiddleIsOneUndoStep_data() {
    QTest::addColumn<bool>("upperCase");
    QTest::newRow("first name") << false;
    QTest::newRow("surname") << true;
}

void TestFlatEdit::pasteInTheMiddleIsOneUndoStep() {
    QFETCH(bool, upperCase);
    FlatEdit edit;
    edit.setUpperCase(upperCase);
    typeText(&edit, QStringLiteral("ABCD"));
    edit.setCursorPosition(2);
    QApplication::clipboard()->setText(QStringLiteral("x\n\ny"));
    // "x\n\ny" shrinks to "x y", three characters put in at index 2, so the caret ends at 2 + 3 =
    // 5.
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), upperCase ? QStringLiteral("ABX YCD") : QStringLiteral("ABx yCD"));
    QCOMPARE(edit.cursorPosition(), 5);
    // Typed right behind the paste, to show that it forms a step of its own and does not merge
    // with it.
    typeText(&edit, QStringLiteral("E"));
    edit.undo(); // the typing after the paste
    QCOMPARE(edit.text(), upperCase ? QStringLiteral("ABX YCD") : QStringLiteral("ABx yCD"));
    edit.undo(); // the paste
    QCOMPARE(edit.text(), QStringLiteral("ABCD"));
    edit.undo(); // the typing before it
    QCOMPARE(edit.text(), QString());
}

void TestFlatEdit::displayOnlyClickStartsDragWithoutFocus_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("click") << false;
    QTest::newRow("double click") << true;
}

void TestFlatEdit::displayOnlyClickStartsDragWithoutFocus() {
    QFETCH(bool, doubleClick);
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.first->setFocus();
    QVERIFY(sheet.first->hasFocus());
    // Must exist before the click: a spy records only the signals sent after it was made.
    QSignalSpy started(sheet.result, &FlatEdit::dragStarted);

    const QPoint at(30, 9);
    // No movement is sent between press and release, so the press alone has to start the drag.
    QTest::mouseClick(sheet.result, Qt::LeftButton, {}, at);
    if (doubleClick) { // what the window system sends for the second click
        QTest::mouseDClick(sheet.result, Qt::LeftButton, {}, at);
        QTest::mouseRelease(sheet.result, Qt::LeftButton, {}, at);
    }

    QCOMPARE(sheet.drags.count, doubleClick ? 2 : 1); // a press, then a second one
    // The signal and the starter go together, one for each press.
    QCOMPARE(started.count(), sheet.drags.count);
    QCOMPARE(sheet.drags.source, sheet.result);
    // The focus stays where it was, so a user can drag a result while still typing in another
    // field.
    QVERIFY(sheet.first->hasFocus());
    QVERIFY(!sheet.result->hasFocus());
    QVERIFY(!sheet.result->hasSelectedText());
    QCOMPARE(sheet.result->text(), QStringLiteral("42,4186046511628"));
}

void TestFlatEdit::displayOnlyRealDragChangesNothing() {
    // The default starter runs a real QDrag: answered at once off screen, while on a
    // real display it would wait for a button release that no test sends.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("a real drag needs a real mouse");
    // false leaves the default starter in place, the one that runs a real drag.
    Sheet sheet(false);
    QVERIFY(sheet.show());
    sheet.first->setFocus();
    QSignalSpy started(sheet.result, &FlatEdit::dragStarted);
    QTest::mouseClick(sheet.result, Qt::LeftButton, {}, QPoint(30, 9));
    QCOMPARE(started.count(), 1);
    QVERIFY(sheet.first->hasFocus());
    QCOMPARE(sheet.result->text(), QStringLiteral("42,4186046511628"));
    // The drag must not have dropped its text into the field that has the focus.
    QCOMPARE(sheet.first->text(), QString());
}

void TestFlatEdit::displayOnlyDragDataIsRefusedByLineEdits() {
    QMimeData data;
    data.setData(talviren::displayOnlyMimeType(), QByteArray());
    // QLineEdit accepts a drag when its data has text. Data of this type alone offers none, which
    // is what makes the fields refuse it.
    QVERIFY(!data.hasText());
    Sheet sheet;
    QVERIFY(sheet.show());
    // Tried on a FlatEdit and on a plain QLineEdit; the cast gives both the one pointer type that
    // the list needs. The window deletes the new field.
    for (QLineEdit* target : {static_cast<QLineEdit*>(sheet.first), new QLineEdit(&sheet.window)}) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // Start from refused, so that an accepted state afterwards can come from the target alone.
        enter.setAccepted(false);
        QApplication::sendEvent(target, &enter);
        QVERIFY(!enter.isAccepted());
    }
}

void TestFlatEdit::displayOnlyReachedByTabSelectsAllAndCopies() {
    Sheet sheet;
    QVERIFY(sheet.show());
    // Tab reaches the field but a click does not focus it, which leaves the mouse free for
    // dragging.
    QCOMPARE(sheet.result->focusPolicy(), Qt::TabFocus);
    sheet.first->setFocus();
    QTest::keyClick(sheet.first, Qt::Key_Tab);
    QVERIFY(sheet.result->hasFocus());
    QCOMPARE(sheet.result->selectedText(), QStringLiteral("42,4186046511628"));

    // Emptied first, so that the text found afterwards can only come from this copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(sheet.result, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("42,4186046511628"));

    // Selecting part of the text from the keyboard.
    QTest::keyClick(sheet.result, Qt::Key_Home);
    // Home has dropped the selection and put the caret at 0; two steps with Shift then select
    // "42".
    QTest::keyClick(sheet.result, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(sheet.result, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(sheet.result, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("42"));

    QTest::keyClick(sheet.result, Qt::Key_Tab);
    QVERIFY(sheet.last->hasFocus());
}

void TestFlatEdit::displayOnlyTypingChangesNothing() {
    Sheet sheet;
    QVERIFY(sheet.show());
    // The Tab reason makes the focus arrive as it does from the keyboard, where the whole text
    // becomes selected. A typed character that got through would then replace all of it.
    sheet.result->setFocus(Qt::TabFocusReason);
    typeText(sheet.result, QStringLiteral("12"));
    QTest::keyClick(sheet.result, Qt::Key_Backspace);
    // There must be something to paste, or Ctrl+V would prove nothing.
    QApplication::clipboard()->setText(QStringLiteral("x"));
    QTest::keyClick(sheet.result, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(sheet.result->text(), QStringLiteral("42,4186046511628"));
}

void TestFlatEdit::editableClickFocusesAndPlacesCaret() {
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.first->setText(QStringLiteral("DUPONT"));
    sheet.last->setFocus();
    // x = 3 is where the text begins, after one pixel of border and two of margin, so the caret
    // lands before the "D".
    QTest::mouseClick(sheet.first, Qt::LeftButton, {}, QPoint(3, 9));
    QVERIFY(sheet.first->hasFocus());
    QCOMPARE(sheet.first->cursorPosition(), 0);
    // Editable fields were given the same recording starter, and a click must leave it alone.
    QCOMPARE(sheet.drags.count, 0);
}

void TestFlatEdit::rightClickShowsEditMenuOnly_data() {
    QTest::addColumn<bool>("displayOnly");
    QTest::newRow("editable") << false;
    QTest::newRow("display-only") << true;
}

void TestFlatEdit::rightClickShowsEditMenuOnly() {
    QFETCH(bool, displayOnly);
    Sheet sheet;
    QVERIFY(sheet.show());
    FlatEdit* field = displayOnly ? sheet.result : sheet.first;
    sheet.first->setText(QStringLiteral("DUPONT"));
    // With an empty clipboard paste would be disabled in the editable field too, and the two rows
    // would no longer differ for the right reason.
    QApplication::clipboard()->setText(QStringLiteral("x"));

    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(20, 9),
                              field->mapToGlobal(QPoint(20, 9)));
    QApplication::sendEvent(field, &request);

    // The field handles the request itself; one it ignored would go up to its parent and be
    // counted there.
    QCOMPARE(sheet.window.contextMenuRequests, 0);
    QMenu* menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(menu->parentWidget(), field);
    QVERIFY(actionNamed(menu, "edit-copy"));
    QVERIFY(actionNamed(menu, "select-all"));
    QAction* paste = actionNamed(menu, "edit-paste");
    // The display-only menu may leave paste out or show it disabled; both are accepted.
    if (displayOnly)
        QVERIFY(!paste || !paste->isEnabled());
    else
        QVERIFY(paste && paste->isEnabled());
    menu->close();
}

void TestFlatEdit::pointerShape() {
    FlatEdit edit;
    QCOMPARE(edit.cursor().shape(), Qt::IBeamCursor);
    edit.setDisplayOnly(true);
    QCOMPARE(edit.cursor().shape(), Qt::ArrowCursor);
    // Leaving the mode must restore what entering it changed: the text cursor and the focus by
    // click.
    edit.setDisplayOnly(false);
    QCOMPARE(edit.cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(edit.focusPolicy(), Qt::StrongFocus);
}

void TestFlatEdit::flatLook_data() {
    QTest::addColumn<QColor>("field");
    QTest::addColumn<bool>("focused");
    QTest::newRow("white") << QColor(255, 255, 255) << false;
    QTest::newRow("pale yellow") << QColor(255, 248, 179) << false;
    QTest::newRow("white, focused") << QColor(255, 255, 255) << true;
}

void TestFlatEdit::flatLook() {
    QFETCH(QColor, field);
    QFETCH(bool, focused);
    QWidget window;
    window.resize(150, 40);
    auto* edit = new FlatEdit(&window);
    edit->setGeometry(10, 10, 105, 19);
    edit->setFieldColor(field);
    // Text that fills the field to its right end shows whether letters or selection spill into the
    // margin.
    edit->setText(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW")); // longer than the field
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (focused) {
        edit->setFocus();
        edit->selectAll();
    }
    const QImage image = edit->grab().toImage();
    QCOMPARE(image.size(), QSize(105, 19));
    const QColor border(160, 150, 131);
    for (QPoint p : {QPoint(0, 0), QPoint(104, 0), QPoint(0, 18), QPoint(104, 18), QPoint(50, 0),
                     QPoint(50, 18), QPoint(0, 9), QPoint(104, 9)})
        QCOMPARE(image.pixelColor(p), border);
    // The two-pixel margin keeps the field colour, even under a long, selected text.
    for (QPoint p : {QPoint(1, 9), QPoint(2, 9), QPoint(103, 9), QPoint(102, 9), QPoint(50, 1),
                     QPoint(50, 2), QPoint(50, 17), QPoint(50, 16), QPoint(1, 1), QPoint(103, 17)})
        QCOMPARE(image.pixelColor(p), field);
    QCOMPARE(edit->font().pixelSize(), 11);
    QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::black));
    // QLineEdit's own frame is off, so the border found in the image is painted by the field.
    QVERIFY(!edit->hasFrame());
}

// A screen reader hears an editable field as editable, a display-only one as read-only and
// nothing else; only an editable one offers its text to be changed.
void TestFlatEdit::accessibleStates() {
    Sheet sheet;
    QVERIFY(sheet.show());
    // The interfaces are fetched after Sheet has set the mode, which decides what they report.
    QAccessibleInterface* editable = QAccessible::queryAccessibleInterface(sheet.first);
    QAccessibleInterface* result = QAccessible::queryAccessibleInterface(sheet.result);
    QVERIFY(editable && result);
    QCOMPARE(editable->role(), QAccessible::EditableText);
    QCOMPARE(result->role(), QAccessible::EditableText);
    QVERIFY(editable->state().editable);
    QVERIFY(!editable->state().readOnly);
    QVERIFY(editable->editableTextInterface());
    QVERIFY(!result->state().editable);
    QVERIFY(result->state().readOnly);
    QVERIFY(result->state().focusable);
    // Null is how an assistive tool learns that the text cannot be changed; the role alone is the
    // same for both fields.
    QVERIFY(!result->editableTextInterface());
    QCOMPARE(result->text(QAccessible::Value), QStringLiteral("42,4186046511628"));
    QAccessibleTextInterface* text = result->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("42,4186046511628"));
}

// Text put in by an assistive tool is held as typed text is: on one line, in capitals
// where the field has them.
void TestFlatEdit::accessibleEditingKeepsTheFieldsRules() {
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.first->setUpperCase(true);
    sheet.first->setText(QStringLiteral("DUPONT"));
    QAccessibleEditableTextInterface* editing =
        QAccessible::queryAccessibleInterface(sheet.first)->editableTextInterface();
    QVERIFY(editing);
    // "DUPONT" has six letters, so index 6 appends. The break becomes a blank and the letters
    // capitals, as with a paste.
    editing->insertText(6, QStringLiteral("-lé\nvy"));
    QCOMPARE(sheet.first->text(), QStringLiteral("DUPONT-LÉ VY"));
    // The end index is not included: 0 to 6 covers the six letters of "DUPONT".
    editing->replaceText(0, 6, QStringLiteral("martin"));
    QCOMPARE(sheet.first->text(), QStringLiteral("MARTIN-LÉ VY"));
    // "MARTIN-LÉ VY" has 12 characters, so 6 to 12 removes everything behind the name.
    editing->deleteText(6, 12);
    QCOMPARE(sheet.first->text(), QStringLiteral("MARTIN"));
}

// Where each character of the shown text stands on the screen: from the field's text
// margin (one pixel, then QLineEdit's own two), one after the other, within the field.
void TestFlatEdit::accessibleCharacterPlaces() {
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.first->setText(QStringLiteral("AB"));
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(sheet.first)->textInterface();
    // characterRect() answers in screen coordinates, so the field's rectangle is brought to the
    // screen as well.
    const QRect field(sheet.first->mapToGlobal(QPoint(0, 0)), sheet.first->size());
    const QRect a = text->characterRect(0);
    const QRect b = text->characterRect(1);
    QCOMPARE(a.left(), field.left() + 3);
    // QRect's right() is the last pixel inside, so the next character starts one further on,
    // without gap or overlap.
    QCOMPARE(b.left(), a.right() + 1);
    QVERIFY(a.width() > 0 && b.width() > 0);
    QVERIFY(field.contains(a) && field.contains(b));
    // Vertically centred, an odd pixel left below.
    QVERIFY(qAbs((a.top() - field.top()) - (field.bottom() - a.bottom())) <= 1);
    // Indexes outside the text give a null rectangle: 2 is just past the end of "AB".
    QVERIFY(text->characterRect(2).isNull());
    QVERIFY(text->characterRect(-1).isNull());
}

QTEST_MAIN(TestFlatEdit)
#include "tst_flatedit.moc"
