// The main window: start values, the calculation on screen, "Nouveau", the failures in the
// default error box, the quit question and the right-click rules, the tab cycle.

#include "app/programme.h"
#include "app/startup.h"
#include "assessment/patientsheet.h"
#include "assessment/regional.h"
#include "core/numbertext.h"
#include "widgets/barchart.h"
#include "widgets/beep.h"
#include "widgets/failure.h"
#include "widgets/flatcombobox.h"
#include "widgets/flatedit.h"
#include "widgets/flatmaskedit.h"
#include "widgets/flatspinedit.h"
#include "widgets/imagebutton.h"

#include "../support/examplerows.h"
#include "../support/modalwatcher.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace talviren;

namespace {

// The texts come in the order of resultFields(), so an index is part of the tests' contract: index
// 3 is compared below with the first Watson field's value (38,33908 for A = 62). "Nouveau" is
// checked against six empty strings, so adding a result field means changing those counts too.
QStringList resultTexts(const Tprogramform& w) {
    QStringList texts;
    for (FlatEdit* field : w.sheet().resultFields())
        texts << field->text();
    return texts;
}

// Records what the default error handling was given, instead of showing a box.
struct RecordedFailures {
    // The presenter is global and its lambda holds this object's address. A recorder must
    // therefore stay where it was built, and recorders that overlap must end in reverse order, so
    // that each one puts back the presenter it found.
    RecordedFailures() {
        previous = setFailurePresenter([this](const QString& m) { messages << m; });
    }
    ~RecordedFailures() { setFailurePresenter(previous); }
    QStringList messages;
    FailurePresenter previous;
};

} // namespace

// Each test slot gets a window of its own: init() builds and shows it, cleanup() destroys it. The
// tests drive it in two ways: by calling its click handlers directly, which leaves the focus
// alone, or by sending real key and mouse events where focus matters. Failures are read through
// RecordedFailures and modal boxes through ModalWatcher, both of which must exist before the
// action that triggers them.
class TestProgramme : public QObject {
    Q_OBJECT

    std::unique_ptr<Tprogramform> window;
    // The window's clock reads this date: a test moves it to calculate on another day.
    QDate today;
    // Goes through the current window on every call, so it follows a replaced window. A reference
    // or field pointer kept from before window.reset() would dangle.
    const PatientSheet& sheet() { return window->sheet(); }

    // The clock is a lambda that reads the member when it is called. Changing today after the
    // window is built is therefore enough to calculate on another day.
    Tprogramform::Context frenchContext() {
        return {[this] { return today; }, RegionalSettings::french()};
    }

    // A window as start-up leaves it, calculated on 15 June 2025 under French settings.
    void openWindow() {
        // Set before the window exists, because the examination date shows the clock's day and
        // showing the window already runs a calculation.
        today = QDate(2025, 6, 15);
        window = std::make_unique<Tprogramform>(frenchContext());
        window->show();
        // QVERIFY returns from this helper alone, not from its caller, so it stays the last
        // statement and init() does nothing after the call.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

private Q_SLOTS:
    // Runs once, before any window is built. The edit-menu test depends on it: it expects Qt's own
    // "Copier".
    void initTestCase() { installFrenchTranslations(*qApp); }
    void init() { openWindow(); }
    // Destroys the window before the next init(). Assigning a new one over it would build the
    // second window while the first still existed.
    void cleanup() { window.reset(); }

    void windowIsBorderlessAndFixed() {
        QCOMPARE(window->size(), QSize(769, 566));
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        // Equal minimum and maximum sizes are what keep the window from being resized.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(window->windowTitle(), QStringLiteral("TALVIREN Version 1.0"));
        QCOMPARE(window->palette().color(QPalette::Window), QColor(77, 77, 57));
    }

    void startValuesAndWorkedExample() {
        QCOMPARE(sheet().EditNOM->text(), QStringLiteral("COMPOSITION"));
        QCOMPARE(sheet().EditPRENOM->text(), QStringLiteral("Rozoded"));
        QCOMPARE(sheet().EditNAISSANCE->value(), QStringLiteral("03/05/1963"));
        QCOMPARE(sheet().EditEXAMEN->value(), QStringLiteral("15/06/2025")); // the clock's day
        QCOMPARE(sheet().COMBOSEX->currentText(), QStringLiteral("Masculin"));
        QCOMPARE(sheet().COMBOSEX->count(), 2);
        QCOMPARE(sheet().COMBOSEX->itemText(1), QStringLiteral("Féminin"));
        QCOMPARE(sheet().EDITTAILLE->text(), QStringLiteral("170"));
        QCOMPARE(sheet().EDITPOIDS->text(), QStringLiteral("70"));
        // The first worked example must stay the one that matches the start values: a man, 170 cm,
        // 70 kg, and 2025 - 1963 = 62 years. The regional test below relies on the same pairing.
        QCOMPARE(resultTexts(*window), examples::texts(examples::kWorkedExamples[0].results));
        QCOMPARE(window->Series1->count(), 3);
        QCOMPARE(window->BarSeries1->count(), 3);
    }

    // Shows that the first calculation is triggered by showing the window, not by building it, and
    // that it is done before anything is painted. A second window is used because init() has
    // already shown the first.
    void calculationRunsBeforeTheFirstFrame() {
        Tprogramform fresh(frenchContext());
        QVERIFY(fresh.sheet().EDITHUME1->text().isEmpty()); // not yet shown
        QCOMPARE(fresh.Series1->count(), 0);
        struct FirstPaint : QObject {
            QString seen;
            bool eventFilter(QObject* o, QEvent* e) override {
                // A null string means that no paint has been seen yet. Once a text is stored,
                // later paints leave it alone, so the comparison below is about the first frame.
                // The cast holds because the filter is installed on the window itself and on
                // nothing else.
                if (e->type() == QEvent::Paint && seen.isNull())
                    seen = static_cast<Tprogramform*>(o)->sheet().EDITHUME1->text();
                // Returning false lets the event go on to the window, which then paints as usual.
                return false;
            }
        } probe;
        fresh.installEventFilter(&probe);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QTRY_VERIFY(!probe.seen.isNull());
        QCOMPARE(probe.seen, QStringLiteral("39,875636"));
        // The chart holds the focus at the start, so no text field is being edited when the window
        // opens. The tab test starts from this state.
        QCOMPARE(fresh.focusWidget(), static_cast<QWidget*>(fresh.Chart1));
    }

    void calculate_data() {
        QTest::addColumn<int>("sexIndex");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("weight");
        // The age is not a column of its own. An example aged 62 gets a clock of 15 June 2025,
        // since 1963 + 62 = 2025.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("texts");
        // The sheet's birth year is 1963: the clock's year gives the example's age.
        for (const examples::WorkedExample& e : examples::kWorkedExamples)
            QTest::newRow(e.name) << (e.sex == kMale ? 0 : 1) << e.height << e.weight
                                  << QDate(1963 + e.age, 6, 15) << examples::texts(e.results);
    }
    void calculate() {
        QFETCH(int, sexIndex);
        QFETCH(int, height);
        QFETCH(int, weight);
        QFETCH(QDate, today);
        QFETCH(QStringList, texts);
        // The fetched local hides the member of the same name, and the window's clock reads the
        // member, so "this->" is needed for the row's date to have any effect.
        this->today = today;
        sheet().COMBOSEX->setCurrentIndex(sexIndex);
        sheet().EDITTAILLE->setText(QString::number(height));
        sheet().EDITPOIDS->setText(QString::number(weight));
        // Built before the click, so that an unexpected failure ends up in the list checked below
        // instead of opening a box that would wait for an answer.
        RecordedFailures failures;
        window->Image10Click();
        QCOMPARE(resultTexts(*window), texts);
        // Each text shows from its start, also one wider than its field.
        for (FlatEdit* field : sheet().resultFields())
            QCOMPARE(field->cursorPosition(), 0);
        window->Image10Click(); // twice gives the same texts
        QCOMPARE(resultTexts(*window), texts);
        QVERIFY(failures.messages.isEmpty());
        // Recalculating replaces the points. The start-up calculation and two clicks have run by
        // now, so appending would have given 9.
        QCOMPARE(window->Series1->count(), 3);
    }

    // The age is the year of the clock minus the year of birth, without looking at day or month.
    // On 1 January 2025 someone born on 31/12/1963 has lived 61 full years, yet counts as 2025 -
    // 1963 = 62, the same as someone born on 01/01/1963.
    void ageIsADifferenceOfCalendarYears() {
        sheet().EditNAISSANCE->setValue(QStringLiteral("31/12/1963"));
        today = QDate(2025, 1, 1);
        window->Image10Click();
        const QStringList late = resultTexts(*window);
        sheet().EditNAISSANCE->setValue(QStringLiteral("01/01/1963"));
        window->Image10Click();
        QCOMPARE(resultTexts(*window), late);
        QCOMPARE(late[3], QStringLiteral("38,33908")); // A = 62
    }

    void nouveauClearsTheSheet() {
        // Moves the selector off its start value. If "Nouveau" reset it, "Masculin" would come
        // back and the check in the loop would fail.
        sheet().COMBOSEX->setCurrentIndex(1);
        const QString exam = sheet().EditEXAMEN->value();
        // The second round presses "Nouveau" on a sheet that is already empty, which must give the
        // same state again.
        for (int round = 0; round < 2; ++round) {
            window->Image5Click();
            QVERIFY(sheet().EditNOM->text().isEmpty());
            QVERIFY(sheet().EditPRENOM->text().isEmpty());
            // An empty date keeps its separators: two blanks, "/", two blanks, "/", four blanks,
            // ten characters in all. An isEmpty() test on value() would not recognise it.
            QCOMPARE(sheet().EditNAISSANCE->value(), QStringLiteral("  /  /    "));
            QCOMPARE(sheet().EDITTAILLE->text(), QStringLiteral("150"));
            QCOMPARE(sheet().EDITPOIDS->text(), QStringLiteral("50"));
            QCOMPARE(resultTexts(*window), QStringList(6, QString()));
            QCOMPARE(sheet().COMBOSEX->currentText(), QStringLiteral("Féminin"));
            QCOMPARE(sheet().EditEXAMEN->value(), exam);
            QCOMPARE(window->HumeResult, CompositionResult{});
            QCOMPARE(window->WatsonResult, CompositionResult{});
            // The charts are zeroed, not emptied: both series keep their three points with the
            // value 0.
            for (BarSeries* series : {window->Series1, window->BarSeries1}) {
                QCOMPARE(series->count(), 3);
                for (int i = 0; i < 3; ++i)
                    QCOMPARE(series->point(i).value, 0.0);
            }
            QCOMPARE(window->focusWidget(), static_cast<QWidget*>(sheet().EditNOM));
        }
        // Without a birth date "Calculer" changes nothing and says nothing.
        RecordedFailures failures;
        // A wholly blank date is a quiet stop, unlike the partly blank "12/05/    " in
        // failures_data(), which is reported.
        window->Image10Click();
        QCOMPARE(resultTexts(*window), QStringList(6, QString()));
        QVERIFY(failures.messages.isEmpty());
    }

    // Each row spoils one input and leaves the other two valid, so the message can come from that
    // input alone. An empty message column means that the presenter must not be called at all.
    void failures_data() {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("message");
        QTest::newRow("impossible date") << "31/02/1990"
                                         << "170"
                                         << "70"
                                         << "'31/02/1990' n'est pas une date correcte";
        QTest::newRow("year places blank") << "12/05/    "
                                           << "170"
                                           << "70"
                                           << "'12/05/    ' n'est pas une date correcte";
        QTest::newRow("month 13") << "01/13/1990"
                                  << "170"
                                  << "70"
                                  << "'01/13/1990' n'est pas une date correcte";
        QTest::newRow("height not a number") << "03/05/1963"
                                             << "abc"
                                             << "70"
                                             << "'abc' n'est pas une valeur entière correcte";
        // Empty text counts as a failed conversion, and the message quotes it as ''. This differs
        // from the next row, where 0 converts well and the calculation stops without a word.
        QTest::newRow("weight not a number") << "03/05/1963"
                                             << "170"
                                             << ""
                                             << "'' n'est pas une valeur entière correcte";
        QTest::newRow("weight 0 stops silently") << "03/05/1963"
                                                 << "170"
                                                 << "0"
                                                 << "";
    }
    // A failed or stopped calculation must leave the previous results whole, both in the six
    // fields and in the stored result. Both are copied before any input changes and compared after
    // the click.
    void failures() {
        QFETCH(QString, birth);
        QFETCH(QString, height);
        QFETCH(QString, weight);
        QFETCH(QString, message);
        const QStringList before = resultTexts(*window);
        const CompositionResult hume = window->HumeResult;
        sheet().COMBOSEX->setCurrentIndex(1); // would change every result
        sheet().EditNAISSANCE->setValue(birth);
        sheet().EDITTAILLE->setText(height);
        sheet().EDITPOIDS->setText(weight);
        RecordedFailures failures;
        // The click runs inside guarded() so that its failure reaches the presenter, here the
        // recorder, and the test can go on to compare the results.
        guarded([&] { window->Image10Click(); });
        QCOMPARE(failures.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(resultTexts(*window), before);
        QCOMPARE(window->HumeResult, hume);
    }

    // setValue() puts the short year in place without the check made when the user leaves the
    // field, so the calculation has to read "63  " by itself. It takes 2063, giving 2025 - 2063 =
    // -38, which is 100 years below 62: 38.33908 + 100 x 0.09516 = 47.85508. The sex is still the
    // starting "Masculin", as "Nouveau" keeps it.
    void twoDigitYearReachesTheCalculation() {
        window->Image5Click();
        sheet().EditNAISSANCE->setValue(QStringLiteral("12/05/63  "));
        sheet().EDITTAILLE->setText(QStringLiteral("170"));
        sheet().EDITPOIDS->setText(QStringLiteral("70"));
        window->Image10Click();
        // Born in 2063: A = -38, so the Watson water of a man is 0.09516 kg x 100 above A = 62.
        QCOMPARE(sheet().EDITWATSON1->text(), QStringLiteral("47,85508"));
    }

    // The box text gets a final dot unless it already ends in "." or "!". A closing digit does not
    // count as an ending, and an empty message stays empty instead of becoming a lone dot.
    void errorBoxShowsTheFailure() {
        QCOMPARE(errorBoxMessage(QStringLiteral("abc")), QStringLiteral("abc."));
        QCOMPARE(errorBoxMessage(QStringLiteral("abc.")), QStringLiteral("abc."));
        QCOMPARE(errorBoxMessage(QStringLiteral("abc!")), QStringLiteral("abc!"));
        QCOMPARE(errorBoxMessage(QStringLiteral("12/05")), QStringLiteral("12/05."));
        QCOMPARE(errorBoxMessage(QString()), QString());

        // The presenter is swapped by hand here and put back after the click. No QVERIFY or
        // QCOMPARE stands between the two calls, because a failing one would return early and
        // leave the real box installed for the later tests.
        FailurePresenter previous = setFailurePresenter(showDefaultErrorBox);
        sheet().EditNAISSANCE->setValue(QStringLiteral("31/02/1990"));
        // The watcher must be waiting before the click: the modal box holds up the code that
        // opened it until someone answers.
        ModalWatcher watcher(ModalWatcher::pressKey(Qt::Key_Return));
        guarded([&] { window->Image10Click(); });
        setFailurePresenter(previous);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].title, QStringLiteral("TALVIREN Version 1.0"));
        QCOMPARE(watcher.seen[0].text, QStringLiteral("'31/02/1990' n'est pas une date correcte."));
        QCOMPARE(watcher.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(watcher.seen[0].buttons.size(), 1);
    }

    // The number is an index into the answers array of quitQuestion(). Enter takes the default
    // "&Oui" and quits, while Escape and closing the box both count as "&Non".
    void quitQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("quits");
        QTest::newRow("Enter") << 0 << true;
        QTest::newRow("&Oui") << 1 << true;
        QTest::newRow("&Non") << 2 << false;
        QTest::newRow("Escape") << 3 << false;
        QTest::newRow("closed") << 4 << false;
    }
    void quitQuestion() {
        QFETCH(int, answer);
        QFETCH(bool, quits);
        // The order must match the rows of quitQuestion_data(): 0 is Enter, 1 and 2 are the
        // buttons, 3 is Escape, 4 closes the box.
        const ModalWatcher::Answer answers[] = {
            ModalWatcher::pressKey(Qt::Key_Return), ModalWatcher::clickButton("&Oui"),
            ModalWatcher::clickButton("&Non"), ModalWatcher::pressKey(Qt::Key_Escape),
            ModalWatcher::closeBox()};
        QSignalSpy quit(window.get(), &Tprogramform::quitConfirmed);
        const QStringList before = resultTexts(*window);
        ModalWatcher watcher(answers[answer]);
        window->PopupMenu1Popup();
        QCOMPARE(watcher.seen.size(), 1);
        const SeenBox& box = watcher.seen[0];
        QCOMPARE(box.title, QStringLiteral("Confirmation"));
        // The trailing blanks belong to the compared text, so trimming them on either side breaks
        // the test.
        QCOMPARE(box.text,
                 QStringLiteral("Voulez-vous vraiment quitter le programme ?           "));
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.buttons, QStringList({"&Oui", "&Non"}));
        QCOMPARE(box.defaultButton, QStringLiteral("&Oui"));
        QCOMPARE(box.escapeButton, QStringLiteral("&Non"));
        // A yes shows up as one quitConfirmed signal. The window does not end the process here,
        // which is why the test can go on and compare the results.
        QCOMPARE(quit.count(), quits ? 1 : 0);
        QCOMPARE(resultTexts(*window), before);
    }

    // The targets are object names, so renaming a widget breaks its row. An empty name stands for
    // the window itself.
    void rightClickAsksTheQuestionOutsideTextFields_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("background") << "";
        QTest::newRow("caption label") << "Label3";
        QTest::newRow("button caption") << "Label29";
        QTest::newRow("header band") << "GradPan1";
        QTest::newRow("title picture") << "Image1";
        QTest::newRow("backdrop") << "Image3";
        QTest::newRow("footer") << "Label1";
        QTest::newRow("link") << "AsUrlLabel1";
        QTest::newRow("button") << "Image8";
        QTest::newRow("sex selector") << "COMBOSEX";
        QTest::newRow("chart") << "Chart1";
    }
    void rightClickAsksTheQuestionOutsideTextFields() {
        QFETCH(QString, target);
        QWidget* w = target.isEmpty() ? window.get() : window->findChild<QWidget*>(target);
        QVERIFY(w);
        ModalWatcher watcher(ModalWatcher::clickButton("&Non"));
        // The event carries the same point twice, in the widget's coordinates and on the screen.
        // It is sent to the child, and Qt passes a context-menu event that a widget ignores on to
        // its parent, so the way up to the window is tested as well.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                w->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(w, &event);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].title, QStringLiteral("Confirmation"));
    }

    void rightClickOnATextFieldShowsItsEditMenu_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("surname") << "EditNOM";
        QTest::newRow("birth date") << "EditNAISSANCE";
        QTest::newRow("examination date") << "EditEXAMEN";
        QTest::newRow("result") << "EDITWATSON3";
    }
    void rightClickOnATextFieldShowsItsEditMenu() {
        QFETCH(QString, target);
        auto* w = window->findChild<QWidget*>(target);
        QVERIFY(w);
        // No box is expected here. The watcher is present to prove that, and to answer "&Non" if
        // the question did appear, so that the run would not hang.
        ModalWatcher watcher(ModalWatcher::clickButton("&Non"));
        QStringList actions;
        // Started before the event is sent, so that it can still fire if the menu runs an event
        // loop of its own. It copies the action texts while the menu is open.
        QTimer::singleShot(100, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    actions << a->text();
                // An open popup grabs mouse and keyboard, so it has to be closed before the test
                // can carry on.
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                w->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w, &event);
        QTRY_VERIFY(!actions.isEmpty());
        QVERIFY(watcher.seen.isEmpty());
        // Qt's own French texts: "Copier" rather than "Copy".
        QVERIFY2(actions.join(' ').remove('&').contains(QStringLiteral("Copier")),
                 qPrintable(actions.join(" | ")));
    }

    void tabCycle() {
        // QApplication::focusWidget() is null while no window of the application is active, and
        // the key clicks below are sent to whatever it returns.
        QApplication::setActiveWindow(window.get());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->Chart1));
        // Eleven stops, then the first two again to show that the cycle closes: 13 tabs in all.
        // The chart has the focus at the start but is not a stop, height and weight are absent,
        // and the first Watson field comes after the other two.
        const QStringList expected{"COMBOSEX",    "EditNOM",     "EditPRENOM",  "EditNAISSANCE",
                                   "EditEXAMEN",  "EDITHUME1",   "EDITHUME2",   "EDITHUME3",
                                   "EDITWATSON2", "EDITWATSON3", "EDITWATSON1", "COMBOSEX",
                                   "EditNOM"};
        QStringList seen;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, expected);
        // The loop ended on the surname, so one step back must reach the sex selector.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("COMBOSEX"));
    }

    void closeRequestEndsWithoutTheQuestion() {
        ModalWatcher watcher(ModalWatcher::clickButton("&Non"));
        QVERIFY(window->close());
        // Gives a box that opens late, from the event loop, time to be seen.
        QTest::qWait(150);
        QVERIFY(watcher.seen.isEmpty());
        QVERIFY(!window->isVisible());
    }

    // The birth date typed by the user, as the sheet's checks see it.
    void incompleteBirthYearIsCheckedOnLeavingTheField() {
        QApplication::setActiveWindow(window.get());
        // "Nouveau" empties the date and puts the focus in the surname, two tabs before the birth
        // date.
        window->Image5Click();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet().EditNOM));
        int beeps = 0;
        connect(&BeepNotifier::instance(), &BeepNotifier::beeped, this, [&] { ++beeps; });
        RecordedFailures failures;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet().EditNAISSANCE));
        // Digits alone are typed: the field steps over its separators, so "120519" fills day,
        // month and half of the year, leaving two blanks.
        QTest::keyClicks(sheet().EditNAISSANCE, QStringLiteral("120519"));
        QCOMPARE(sheet().EditNAISSANCE->value(), QStringLiteral("12/05/19  "));
        QTest::keyClick(sheet().EditNAISSANCE, Qt::Key_Tab);
        // Waits with the event loop running, because the message need not be there when the key
        // click returns. The focus check below waits for the same reason.
        QTRY_COMPARE(failures.messages.size(), 1);
        QCOMPARE(failures.messages[0],
                 QStringLiteral("Valeur d'entrée incorrecte. Utiliser Echap pour abandonner les "
                                "modifications"));
        QCOMPARE(beeps, 1);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet().EditNAISSANCE));
        // Places count from 0 and include the separators: in "12/05/19  " the digits end at place
        // 7, so 8 is the first blank. The user is put back where typing has to continue.
        QCOMPARE(sheet().EditNAISSANCE->currentPlace(), 8); // the seventh digit place
        QCOMPARE(sheet().EditNAISSANCE->value(), QStringLiteral("12/05/19  "));
        // Escape brings back the value from before the typing, here the empty date left by
        // "Nouveau".
        QTest::keyClick(sheet().EditNAISSANCE, Qt::Key_Escape);
        QCOMPARE(sheet().EditNAISSANCE->value(), QStringLiteral("  /  /    "));
        // Unchanged again: leaving it now says nothing.
        QTest::keyClick(sheet().EditNAISSANCE, Qt::Key_Tab);
        // Leaves time for a delayed second message before the count is compared.
        QTest::qWait(50);
        QCOMPARE(failures.messages.size(), 1);
        QVERIFY(resultTexts(*window) == QStringList(6, QString()));
    }

    // The button must not take the focus. If it did, the date field would run its leaving check on
    // "12/05/19  " and report it, as in the test above. With the focus kept, the two-digit year
    // goes straight to the calculation and is read as 2019.
    void calculerDoesNotTakeTheFocusFromTheDateField() {
        QApplication::setActiveWindow(window.get());
        window->Image5Click();
        sheet().EDITTAILLE->setText(QStringLiteral("170"));
        sheet().EDITPOIDS->setText(QStringLiteral("70"));
        RecordedFailures failures;
        sheet().EditNAISSANCE->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(sheet().EditNAISSANCE, QStringLiteral("120519"));
        // A real mouse click is needed here, since calling Image10Click() could not move the focus
        // and would prove nothing.
        QTest::mouseClick(window->Image10, Qt::LeftButton, {}, QPoint(24, 24));
        QTest::qWait(50);
        QVERIFY(failures.messages.isEmpty());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet().EditNAISSANCE));
        // Born in 2019, calculated in 2025: A = 6; a man of 170 cm and 70 kg.
        QCOMPARE(sheet().EDITHUME1->text(), QStringLiteral("39,875636"));
        // 56 years below the start example's 62: 38.33908 + 56 x 0.09516 = 43.66804. The Hume
        // value above equals the start-up one, because that formula does not use the age.
        QCOMPARE(sheet().EDITWATSON1->text(), QStringLiteral("43,66804"));
    }

    void surnameIsStoredInCapitals() {
        // Cleared first, since the start value would otherwise be part of the compared text. Keys
        // are typed instead of calling setText(), so the field's own handling of input is what
        // gets tested.
        sheet().EditNOM->clear();
        sheet().EditNOM->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(sheet().EditNOM, QStringLiteral("du Pont"));
        QCOMPARE(sheet().EditNOM->text(), QStringLiteral("DU PONT"));
        sheet().EditPRENOM->clear();
        sheet().EditPRENOM->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(sheet().EditPRENOM, QStringLiteral("Jean-luc"));
        QCOMPARE(sheet().EditPRENOM->text(), QStringLiteral("Jean-luc"));
    }

    void regionalSettingsFromLocale() {
        // Language and country are both named, so the result does not hang on the locale of the
        // machine running the test.
        const RegionalSettings fr = regionalSettingsOf(QLocale(QLocale::French, QLocale::France));
        QCOMPARE(fr.decimalSeparator, std::string(","));
        QCOMPARE(fr.shortDatePattern, std::string("dd/MM/yyyy"));
        QCOMPARE(fr.dateSeparator, std::string("/"));
        const RegionalSettings us =
            regionalSettingsOf(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(us.decimalSeparator, std::string("."));
    }

    // The regional settings decide the date fields' order and separator, so the field and
    // the birth-date reader always agree, and the results' decimal separator.
    void regionalSettings_data() {
        // The columns describe the same dates in each locale's own order. 31 December 1980 is
        // typed as 31121980 in fr_FR, 12311980 in en_US and 19801231 in fr_CA, without separators,
        // which the field supplies. The empty column is the same layout with its digits blank.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("startDate"); // 3 May 1963 as shown
        QTest::addColumn<QString>("examDate");  // 15 June 2025
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("typed"); // 31 December 1980, eight digits
        QTest::addColumn<QString>("typedDate");
        QTest::addColumn<QString>("decimal");
        struct Row {
            const char* locale;
            const char* startDate;
            const char* examDate;
            const char* empty;
            const char* typed;
            const char* typedDate;
            const char* decimal;
        };
        // ar_EG: a separator that cannot stand in a place of its own (a right-to-left
        // mark) is "/" for the fields and the reader alike.
        const Row rows[] = {
            {"fr_FR", "03/05/1963", "15/06/2025", "  /  /    ", "31121980", "31/12/1980", ","},
            {"fr_CH", "03.05.1963", "15.06.2025", "  .  .    ", "31121980", "31.12.1980", ","},
            {"fr_CA", "1963-05-03", "2025-06-15", "    -  -  ", "19801231", "1980-12-31", ","},
            {"fr_BE", "03/05/1963", "15/06/2025", "  /  /    ", "31121980", "31/12/1980", ","},
            {"de_DE", "03.05.1963", "15.06.2025", "  .  .    ", "31121980", "31.12.1980", ","},
            {"en_US", "05/03/1963", "06/15/2025", "  /  /    ", "12311980", "12/31/1980", "."},
            {"ar_EG", "03/05/1963", "15/06/2025", "  /  /    ", "31121980", "31/12/1980", "\u066b"},
        };
        for (const Row& r : rows)
            QTest::newRow(r.locale) << r.locale << r.startDate << r.examDate << r.empty << r.typed
                                    << r.typedDate << r.decimal;
    }
    void regionalSettings() {
        QFETCH(QString, locale);
        QFETCH(QString, startDate);
        QFETCH(QString, examDate);
        QFETCH(QString, empty);
        QFETCH(QString, typed);
        QFETCH(QString, typedDate);
        QFETCH(QString, decimal);
        // Removes the French window made by init() before another is built with the row's
        // settings.
        window.reset();
        // Installed before the window is built, so that a start date the reader could not parse
        // would be recorded during the start-up calculation.
        RecordedFailures failures;
        today = QDate(2025, 6, 15);
        window = std::make_unique<Tprogramform>(
            Tprogramform::Context{[this] { return today; }, regionalSettingsOf(QLocale(locale))});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QApplication::setActiveWindow(window.get());

        // The worked example opens, with no box.
        QCOMPARE(sheet().EditNAISSANCE->value(), startDate);
        QCOMPARE(sheet().EditEXAMEN->value(), examDate);
        QStringList expected = examples::texts(examples::kWorkedExamples[0].results);
        // The example texts are written with a decimal comma, and a comma has no other role in
        // them, so replacing it gives the texts of any locale.
        expected.replaceInStrings(QStringLiteral(","), decimal);
        QCOMPARE(resultTexts(*window), expected);
        QCOMPARE(window->Series1->markText(0),
                 QStringLiteral("21") + decimal + QStringLiteral("07 %"));

        // "Nouveau", then the date typed as a user would, and "Calculer".
        window->Image5Click();
        QCOMPARE(sheet().EditNAISSANCE->value(), empty);
        sheet().EditNAISSANCE->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(sheet().EditNAISSANCE, typed);
        QCOMPARE(sheet().EditNAISSANCE->value(), typedDate);
        // Leaving a complete date must pass the field's check in silence, whatever the order and
        // separator.
        QTest::keyClick(sheet().EditNAISSANCE, Qt::Key_Tab);
        QTest::mouseClick(window->Image10, Qt::LeftButton, {}, QPoint(24, 24));
        QTest::qWait(50);
        QVERIFY2(failures.messages.isEmpty(), qPrintable(failures.messages.join(u'|')));
        // Born in 1980, calculated in 2025: A = 45; a man of 150 cm and 50 kg.
        const double water = WatsonWater(kMale, 50, 150, 45);
        QCOMPARE(sheet().EDITWATSON1->text(),
                 QString::fromStdString(NumberText(water, decimal.toStdString())));
        // Makes sure that the result has a decimal part. With a whole number the comparison above
        // would say nothing about the separator.
        QVERIFY(sheet().EDITWATSON1->text().contains(decimal));
    }

    // The display-only fields take no text of any kind: composed letters of dead keys
    // (input-method text), a paste, a drop. What they show is what gets printed.
    void displayOnlyFieldsTakeNoText_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("way");
        // Seven fields by four ways, plus the text parts of height and weight by three, make 34
        // rows. Height and weight have no "paste key" row.
        const QStringList fields{"EDITHUME1",   "EDITHUME2",   "EDITHUME3", "EDITWATSON1",
                                 "EDITWATSON2", "EDITWATSON3", "EditEXAMEN"};
        for (const QString& field : fields)
            for (const char* way : {"input method", "paste slot", "paste key", "drop"})
                QTest::addRow("%s, %s", qPrintable(field), way) << field << QString(way);
        for (const char* field : {"EDITTAILLE", "EDITPOIDS"})
            for (const char* way : {"input method", "paste slot", "drop"})
                QTest::addRow("%s text, %s", field, way) << QString(field) << QString(way);
    }
    void displayOnlyFieldsTakeNoText() {
        QFETCH(QString, field);
        QFETCH(QString, way);
        QWidget* widget = window->findChild<QWidget*>(field);
        QVERIFY(widget);
        // The result fields and the examination date are line edits themselves. Height and weight
        // are spin edits, for which this cast gives null, so their inner text part is taken
        // instead.
        auto* edit = qobject_cast<QLineEdit*>(widget);
        if (auto* spin = qobject_cast<FlatSpinEditInteger*>(widget))
            edit = spin->textPart();
        QVERIFY(edit);
        const QString before = edit->text();
        // The start-up calculation has filled the fields. Were one empty, an entry that wrongly
        // cleared the text would go unnoticed.
        QVERIFY(!before.isEmpty());
        QApplication::setActiveWindow(window.get());
        edit->setFocus(Qt::TabFocusReason);
        // Digits, so that a refusal cannot be put down to a field that merely rejects letters.
        QApplication::clipboard()->setText(QStringLiteral("12"));

        if (way == QLatin1String("input method")) {
            // "^" then "e" on a French layout: a pre-edit, then the composed letter.
            QCOMPARE(edit->inputMethodQuery(Qt::ImEnabled), QVariant(false));
            QInputMethodEvent preedit(QStringLiteral("^"), {});
            QApplication::sendEvent(edit, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("\u00ea"));
            QApplication::sendEvent(edit, &commit);
        } else if (way == QLatin1String("paste slot")) {
            // QLineEdit::paste() is not virtual. Calling it by name through the meta-object
            // reaches a slot redeclared in a derived class, which a call through the QLineEdit
            // pointer would miss.
            QVERIFY(QMetaObject::invokeMethod(edit, "paste"));
        } else if (way == QLatin1String("paste key")) {
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            // The events do not take ownership of the data, so it must outlive both of them and is
            // deleted here afterwards.
            auto* data = new QMimeData;
            data->setText(QStringLiteral("12"));
            const QPointF at(edit->width() / 2.0, edit->height() / 2.0);
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(edit, &enter);
            QVERIFY(!enter.isAccepted());
            // Sent although the drag was refused, to check that the drop handler by itself leaves
            // the text alone.
            QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(edit, &drop);
            delete data;
        }
        QCOMPARE(edit->text(), before);
    }

    void accessibleNames() {
        QCOMPARE(sheet().EditNAISSANCE->accessibleName(), QStringLiteral("Date de naissance"));
        // The blank after the apostrophe is part of the compared name.
        QCOMPARE(sheet().EditEXAMEN->accessibleName(), QStringLiteral("Date de l' examen"));
        QCOMPARE(sheet().EDITHUME2->accessibleName(),
                 QStringLiteral("Masse maigre non hydrique (Hume)"));
        QCOMPARE(sheet().EDITWATSON1->accessibleName(),
                 QStringLiteral("Eau corporelle totale (Watson)"));
        QCOMPARE(window->Image10->accessibleName(), QStringLiteral("Calculer"));
        // Each caption labels its field.
        const auto* caption = window->findChild<QLabel*>(QStringLiteral("Label33"));
        QVERIFY(caption);
        // The buddy link ties the caption to its field for assistive tools, and sends the
        // caption's shortcut key, if it has one, to that field.
        QCOMPARE(caption->buddy(), static_cast<QWidget*>(sheet().COMBOSEX));
    }
};

// Creates the application object before running the slots, which initTestCase() needs for qApp.
// The moc file is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestProgramme)
#include "tst_programme.moc"
