// The main window: start values, the calculation on screen, "Nouveau", the failures in the
// default error box, the quit question and the right-click rules, the tab cycle.

#include "app/mainwindow.h"
#include "app/startup.h"
#include "assessment/patientsheet.h"
#include "assessment/regional.h"
#include "charts/barchart.h"
#include "desktop/failure.h"
#include "product/palette.h"
#include "widgets/flatcombobox.h"
#include "widgets/flatedit.h"
#include "widgets/flatmaskedit.h"
#include "widgets/flatspinedit.h"
#include "widgets/imagebutton.h"

#include "../support/eventloop.h"
#include "../support/examplerows.h"
#include "../support/modalwatcher.h"
#include "../support/recordedfailures.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace talviren;

namespace {

// Reads the result fields in the sheet's own order, which the tests rely on by position: index 3
// is the Watson water. There are six fields, so QStringList(6, ...) stands for a whole row of
// blanks or zeros.
QStringList resultTexts(const MainWindow& w) {
    QStringList texts;
    for (FlatEdit* field : w.sheet().resultFields())
        texts << field->text();
    return texts;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function and each data row, so a test
// starts with a new window, already shown and calculated, and may change it freely. Tests drive
// the window through its fields and its public calls, then compare what the fields show. What
// outlives a window, such as the failure presenter or the clipboard, is not reset here.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    // The window's clock reads this date: a test moves it to calculate on another day.
    QDate today;
    // Looks the sheet up through the current window on each call, so it stays right when a test
    // replaces the window. A reference kept from it would dangle after window.reset().
    const PatientSheet& sheet() { return window->sheet(); }

    // The clock is a lambda over this object, not a fixed date: a later change of today is seen at
    // the next calculate() without building a new window.
    MainWindow::Context frenchContext() {
        return {[this] { return today; }, RegionalSettings::french()};
    }

    // A window as start-up leaves it, calculated on 15 June 2025 under French settings.
    void openWindow() {
        // The date must be set before the window exists, since the examination date field shows
        // the clock's day. Setting it here also undoes the date an earlier test left behind.
        today = QDate(2025, 6, 15);
        window = std::make_unique<MainWindow>(frenchContext());
        window->show();
        // The start values are calculated on the way to the first frame, not in the constructor,
        // so tests that expect results need the window exposed first. A failed check here, called
        // from init(), makes Qt Test skip the test function.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

private Q_SLOTS:
    // Runs once, before any window is made, so that Qt's own texts, such as those of the edit
    // menu, come out in French as well.
    void initTestCase() { installFrenchTranslations(*qApp); }
    void init() { openWindow(); }
    void cleanup() { window.reset(); }

    void windowIsBorderlessAndFixed() {
        QCOMPARE(window->size(), QSize(769, 566));
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        // Equal minimum and maximum sizes are what keep the window from being resized.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(window->windowTitle(), QStringLiteral("TALVIREN Version 1.0"));
        QCOMPARE(window->palette().color(QPalette::Window), QColor(palette::kMainWindow));
    }

    // Ties the sheet's start values to the first worked example: a man of 170 cm and 70 kg, born
    // in 1963 and calculated in 2025, so aged 62. Changing a start value here means changing that
    // example's results too.
    void startValuesAndWorkedExample() {
        QCOMPARE(sheet().surnameField()->text(), QStringLiteral("COMPOSITION"));
        QCOMPARE(sheet().firstNameField()->text(), QStringLiteral("Rozoded"));
        QCOMPARE(sheet().birthDateField()->value(), QStringLiteral("03/05/1963"));
        QCOMPARE(sheet().examinationDateField()->value(),
                 QStringLiteral("15/06/2025")); // the clock's day
        QCOMPARE(sheet().sexField()->currentText(), QStringLiteral("Masculin"));
        // The order of the two entries matters: calculate_data() and other tests choose the sex by
        // index, 0 for "Masculin" and 1 for "Féminin".
        QCOMPARE(sheet().sexField()->count(), 2);
        QCOMPARE(sheet().sexField()->itemText(1), QStringLiteral("Féminin"));
        QCOMPARE(sheet().heightField()->text(), QStringLiteral("170"));
        QCOMPARE(sheet().weightField()->text(), QStringLiteral("70"));
        QCOMPARE(resultTexts(*window), examples::texts(examples::kWorkedExamples[0].results));
        QCOMPARE(window->humeSeries()->count(), 3);
        QCOMPARE(window->watsonSeries()->count(), 3);
    }

    // Pins the moment of the first calculation. A window that is only constructed has empty
    // results and no bars, yet the first paint must already find the numbers, so that no empty
    // frame is seen.
    void calculationRunsBeforeTheFirstFrame() {
        MainWindow fresh(frenchContext());
        QVERIFY(fresh.sheet().humeWaterField()->text().isEmpty()); // not yet shown
        QCOMPARE(fresh.humeSeries()->count(), 0);
        struct FirstPaint : QObject {
            QString seen;
            bool eventFilter(QObject* o, QEvent* e) override {
                // An event filter runs before the window handles the event, so this is the text as
                // the first frame is about to be drawn. The isNull() test keeps that first text;
                // later paints do not overwrite it.
                if (e->type() == QEvent::Paint && seen.isNull())
                    seen = static_cast<MainWindow*>(o)->sheet().humeWaterField()->text();
                return false;
            }
        } probe;
        // Installed before show(), otherwise the first paint could pass unseen.
        fresh.installEventFilter(&probe);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        // An exposed window need not have been painted yet, so the check is retried until the
        // filter has caught a paint.
        QTRY_VERIFY(!probe.seen.isNull());
        QCOMPARE(probe.seen, QStringLiteral("39,875636"));
        // The opening focus is on the Hume chart, which is not a stop of the tab cycle; tabCycle()
        // starts from here.
        QCOMPARE(fresh.focusWidget(), static_cast<QWidget*>(fresh.humeChart()));
    }

    // Turns each worked example into what a user would enter. The example's age is not an input of
    // the sheet, so it is set through the clock: age 62 becomes 15 June 2025.
    void calculate_data() {
        QTest::addColumn<int>("sexIndex");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("weight");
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
        // The fetched local hides the member of the same name. Without "this->" the window's clock
        // would stay at 2025 and examples of another age would fail.
        this->today = today;
        sheet().sexField()->setCurrentIndex(sexIndex);
        sheet().heightField()->setText(QString::number(height));
        sheet().weightField()->setText(QString::number(weight));
        RecordedFailures failures;
        window->calculate();
        QCOMPARE(resultTexts(*window), texts);
        // Each text shows from its start, also one wider than its field.
        for (FlatEdit* field : sheet().resultFields())
            QCOMPARE(field->cursorPosition(), 0);
        window->calculate(); // twice gives the same texts
        QCOMPARE(resultTexts(*window), texts);
        QVERIFY(failures.messages.isEmpty());
        // Still three bars after the start-up calculation and two more: a calculation replaces the
        // bars and does not add to them.
        QCOMPARE(window->humeSeries()->count(), 3);
    }

    // With no sex selected no formula runs: the fields show the stored results again, the
    // worked example's, or zeros after "Nouveau".
    void noSexShowsTheStoredResultsAgain() {
        RecordedFailures failures;
        // Index -1 is Qt's "nothing selected" in a combo box.
        sheet().sexField()->setCurrentIndex(-1);
        // The height is changed so that a formula run by mistake would show: with 200 instead of
        // 170 the texts below could not stay the same.
        sheet().heightField()->setText(QStringLiteral("200"));
        window->calculate();
        QCOMPARE(resultTexts(*window), examples::texts(examples::kWorkedExamples[0].results));
        window->newSheet();
        // "Nouveau" has blanked the birth date, and without one calculate() leaves the fields
        // empty. A date has to be there for it to go as far as showing the stored zeros.
        sheet().birthDateField()->setValue(QStringLiteral("03/05/1963"));
        window->calculate();
        QCOMPARE(resultTexts(*window), QStringList(6, QStringLiteral("0")));
        QCOMPARE(window->humeResult(), CompositionResult{});
        // With three bars at 0 there is no total to take a share of; the first mark then reads
        // "100 %".
        QCOMPARE(window->humeSeries()->markText(0), QStringLiteral("100 %"));
        QVERIFY(failures.messages.isEmpty());
    }

    // The two birth dates are almost a year apart and the clock stands on 1 January 2025. Someone
    // born on 31/12/1963 has then lived 61 full years, but 2025 - 1963 = 62 is used, the same as
    // for 01/01/1963.
    void ageIsADifferenceOfCalendarYears() {
        sheet().birthDateField()->setValue(QStringLiteral("31/12/1963"));
        today = QDate(2025, 1, 1);
        window->calculate();
        const QStringList late = resultTexts(*window);
        sheet().birthDateField()->setValue(QStringLiteral("01/01/1963"));
        window->calculate();
        QCOMPARE(resultTexts(*window), late);
        // Age 61 would show here: one year less adds 0.09516 kg and would give 38,43424.
        QCOMPARE(late[3], QStringLiteral("38,33908")); // A = 62
    }

    void nouveauClearsTheSheet() {
        // Moved off the start value, so that the check below can tell a sex that is kept from one
        // that is reset to "Masculin".
        sheet().sexField()->setCurrentIndex(1);
        const QString exam = sheet().examinationDateField()->value();
        // The second round clears a sheet that is already clear and must end in the same state,
        // focus included.
        for (int round = 0; round < 2; ++round) {
            window->newSheet();
            QVERIFY(sheet().surnameField()->text().isEmpty());
            QVERIFY(sheet().firstNameField()->text().isEmpty());
            QCOMPARE(sheet().birthDateField()->value(), QStringLiteral("  /  /    "));
            // The cleared sheet has its own height and weight, 150 and 50, not the 170 and 70 of a
            // window just opened. regionalSettings() calculates with these two values.
            QCOMPARE(sheet().heightField()->text(), QStringLiteral("150"));
            QCOMPARE(sheet().weightField()->text(), QStringLiteral("50"));
            // The result fields go blank while the stored results below become zero. A later
            // calculation without a sex shows those zeros, see noSexShowsTheStoredResultsAgain().
            QCOMPARE(resultTexts(*window), QStringList(6, QString()));
            QCOMPARE(sheet().sexField()->currentText(), QStringLiteral("Féminin"));
            QCOMPARE(sheet().examinationDateField()->value(), exam);
            QCOMPARE(window->humeResult(), CompositionResult{});
            QCOMPARE(window->watsonResult(), CompositionResult{});
            // The bars are set to 0, not removed, so both charts keep their three points.
            for (BarSeries* series : {window->humeSeries(), window->watsonSeries()}) {
                QCOMPARE(series->count(), 3);
                for (int i = 0; i < 3; ++i)
                    QCOMPARE(series->point(i).value, 0.0);
            }
            QCOMPARE(window->focusWidget(), static_cast<QWidget*>(sheet().surnameField()));
        }
        // Without a birth date "Calculer" changes nothing and says nothing.
        RecordedFailures failures;
        window->calculate();
        QCOMPARE(resultTexts(*window), QStringList(6, QString()));
        QVERIFY(failures.messages.isEmpty());
    }

    // Each row spoils one input and keeps the others valid, so the message can come from that
    // input alone. The message quotes the text exactly as entered, blanks included. An empty
    // message means that the calculation stops without a failure.
    void failures_data() {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("message");
        QTest::newRow("impossible date") << "31/02/1990"
                                         << "170"
                                         << "70"
                                         << "'31/02/1990' n'est pas une date correcte";
        // A partly filled date is a failure, whereas a wholly blank one, as after "Nouveau", is
        // passed over in silence.
        QTest::newRow("year places blank") << "12/05/    "
                                           << "170"
                                           << "70"
                                           << "'12/05/    ' n'est pas une date correcte";
        QTest::newRow("month 13") << "01/13/1990"
                                  << "170"
                                  << "70"
                                  << "'01/13/1990' n'est pas une date correcte";
        // After the year of the calculation (2025): a negative age, refused as a date.
        QTest::newRow("born in 9999") << "31/12/9999"
                                      << "170"
                                      << "70"
                                      << "'31/12/9999' n'est pas une date correcte";
        // The year 63 is read as 2063, which lies after 2025 and gives a negative age. The year 75
        // is read as 1975, see twoDigitYearReachesTheCalculation().
        QTest::newRow("two-digit year 63: 2063") << "12/05/63  "
                                                 << "170"
                                                 << "70"
                                                 << "'12/05/63  ' n'est pas une date correcte";
        QTest::newRow("height not a number") << "03/05/1963"
                                             << "abc"
                                             << "70"
                                             << "'abc' n'est pas une valeur entière correcte";
        QTest::newRow("weight not a number") << "03/05/1963"
                                             << "170"
                                             << ""
                                             << "'' n'est pas une valeur entière correcte";
        // Zero is a valid whole number, so nothing is reported, but the old results must still
        // stand.
        QTest::newRow("weight 0 stops silently") << "03/05/1963"
                                                 << "170"
                                                 << "0"
                                                 << "";
    }
    // A calculation that stops must leave no trace: fields and stored result are compared with
    // their state before it, so a half-updated sheet would fail too.
    void failures() {
        QFETCH(QString, birth);
        QFETCH(QString, height);
        QFETCH(QString, weight);
        QFETCH(QString, message);
        const QStringList before = resultTexts(*window);
        const CompositionResult hume = window->humeResult();
        sheet().sexField()->setCurrentIndex(1); // would change every result
        sheet().birthDateField()->setValue(birth);
        sheet().heightField()->setText(height);
        sheet().weightField()->setText(weight);
        RecordedFailures failures;
        // Where a failure is expected, the call goes through guarded(), which turns it into a
        // message for the failure presenter. Comparing the whole list also catches a second
        // message.
        guarded([&] { window->calculate(); });
        QCOMPARE(failures.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(resultTexts(*window), before);
        QCOMPARE(window->humeResult(), hume);
    }

    void twoDigitYearReachesTheCalculation() {
        // "Nouveau" leaves the sex at "Masculin", so date, height and weight are what remains to
        // be entered for the man of the first example.
        window->newSheet();
        sheet().birthDateField()->setValue(QStringLiteral("12/05/75  "));
        sheet().heightField()->setText(QStringLiteral("170"));
        sheet().weightField()->setText(QStringLiteral("70"));
        window->calculate();
        // Born in 1975: A = 50, so the Watson water of a man is 0.09516 kg x 12 above A = 62.
        QCOMPARE(sheet().watsonWaterField()->text(), QStringLiteral("39,481"));
    }

    // The box ends a message with a full stop unless it already ends in "." or "!". A slash inside
    // or a digit at the end makes no difference, and an empty message stays empty.
    void errorBoxShowsTheFailure() {
        QCOMPARE(errorBoxMessage(QStringLiteral("abc")), QStringLiteral("abc."));
        QCOMPARE(errorBoxMessage(QStringLiteral("abc.")), QStringLiteral("abc."));
        QCOMPARE(errorBoxMessage(QStringLiteral("abc!")), QStringLiteral("abc!"));
        QCOMPARE(errorBoxMessage(QStringLiteral("12/05")), QStringLiteral("12/05."));
        QCOMPARE(errorBoxMessage(QString()), QString());

        // Puts the real box in place of the presenter in use and keeps that one, so that it can be
        // put back.
        FailurePresenter previous = setFailurePresenter(showDefaultErrorBox);
        sheet().birthDateField()->setValue(QStringLiteral("31/02/1990"));
        // The watcher must exist before the calculation: a modal box holds up the call until it is
        // answered, so nothing after it could press the key.
        ModalWatcher watcher(ModalWatcher::pressKey(Qt::Key_Return));
        guarded([&] { window->calculate(); });
        // Restored before the comparisons. A failed QCOMPARE returns from the function at once and
        // would leave the real box installed for the tests that follow.
        setFailurePresenter(previous);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].title, QStringLiteral("TALVIREN Version 1.0"));
        QCOMPARE(watcher.seen[0].text, QStringLiteral("'31/02/1990' n'est pas une date correcte."));
        QCOMPARE(watcher.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(watcher.seen[0].buttons.size(), 1);
    }

    // The number is an index into the answers array of quitQuestion(), so the two lists must keep
    // the same order.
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
        const ModalWatcher::Answer answers[] = {
            ModalWatcher::pressKey(Qt::Key_Return), ModalWatcher::clickButton("&Oui"),
            ModalWatcher::clickButton("&Non"), ModalWatcher::pressKey(Qt::Key_Escape),
            ModalWatcher::closeBox()};
        // A yes is reported by this signal, so counting it shows the answer without ending the
        // test program.
        QSignalSpy quit(window.get(), &MainWindow::quitConfirmed);
        const QStringList before = resultTexts(*window);
        ModalWatcher watcher(answers[answer]);
        window->askToQuit();
        QCOMPARE(watcher.seen.size(), 1);
        const SeenBox& box = watcher.seen[0];
        QCOMPARE(box.title, QStringLiteral("Confirmation"));
        QCOMPARE(box.text,
                 QStringLiteral("Voulez-vous vraiment quitter le programme ?           "));
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.buttons, QStringList({"&Oui", "&Non"}));
        // Enter takes the default button and so quits, while Escape and closing the box count as
        // "&Non". The button texts keep their "&" because that is how the buttons hold them.
        QCOMPARE(box.defaultButton, QStringLiteral("&Oui"));
        QCOMPARE(box.escapeButton, QStringLiteral("&Non"));
        QCOMPARE(quit.count(), quits ? 1 : 0);
        QCOMPARE(resultTexts(*window), before);
    }

    // The targets are object names looked up with findChild(), so renaming a widget breaks its
    // row. An empty name stands for the window itself.
    void rightClickAsksTheQuestionOutsideTextFields_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("background") << "";
        QTest::newRow("caption label") << "surnameCaption";
        QTest::newRow("button caption") << "calculateCaption";
        QTest::newRow("header band") << "header";
        QTest::newRow("title picture") << "title";
        QTest::newRow("backdrop") << "backdrop";
        QTest::newRow("footer") << "creditLine";
        QTest::newRow("link") << "emailLink";
        QTest::newRow("button") << "quitButton";
        QTest::newRow("sex selector") << "sexField";
        QTest::newRow("chart") << "humeChart";
    }
    void rightClickAsksTheQuestionOutsideTextFields() {
        QFETCH(QString, target);
        QWidget* w = target.isEmpty() ? window.get() : window->findChild<QWidget*>(target);
        QVERIFY(w);
        ModalWatcher watcher(ModalWatcher::clickButton("&Non"));
        // The event goes to the child widget, and the question must come up whichever of these was
        // hit. sendEvent() returns once the event is handled, so the watcher can be read straight
        // after it. The answer "&Non" keeps the window open.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                w->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(w, &event);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].title, QStringLiteral("Confirmation"));
    }

    void rightClickOnATextFieldShowsItsEditMenu_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("surname") << "surnameField";
        QTest::newRow("birth date") << "birthDateField";
        QTest::newRow("examination date") << "examinationDateField";
        QTest::newRow("result") << "watsonFatMassField";
    }
    void rightClickOnATextFieldShowsItsEditMenu() {
        QFETCH(QString, target);
        auto* w = window->findChild<QWidget*>(target);
        QVERIFY(w);
        // No box is expected here. The watcher would answer the quit question if it did come up,
        // so the test fails on the check below and does not hang.
        ModalWatcher watcher(ModalWatcher::clickButton("&Non"));
        QStringList actions;
        QStringList names;
        // Started before the event is sent, so that it fires whether or not the menu holds up the
        // sender. It copies the texts and names while the menu exists and then closes it, as an
        // open popup would catch later input.
        QTimer::singleShot(100, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions()) {
                    actions << a->text();
                    names << a->objectName();
                }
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
        // Known by Qt's names for them, whatever the language.
        QVERIFY2(names.contains(QStringLiteral("edit-copy")), qPrintable(names.join(" | ")));
        QVERIFY2(names.contains(QStringLiteral("select-all")), qPrintable(names.join(" | ")));
    }

    void tabCycle() {
        // QApplication::focusWidget() returns a widget of the active window, so the window has to
        // be active before keys are sent to whatever has the focus.
        QApplication::setActiveWindow(window.get());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->humeChart()));
        // Eleven stops, then the first two again to show that the cycle wraps. Height, weight, the
        // buttons and the charts are no stops. The Watson fields come as lean mass, fat mass,
        // water, whereas the Hume fields start with the water.
        const QStringList expected{
            "sexField",           "surnameField",         "firstNameField",
            "birthDateField",     "examinationDateField", "humeWaterField",
            "humeLeanMassField",  "humeFatMassField",     "watsonLeanMassField",
            "watsonFatMassField", "watsonWaterField",     "sexField",
            "surnameField"};
        QStringList seen;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, expected);
        // Going back once from "surnameField" must reach "sexField", so the cycle holds in reverse
        // at this point too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("sexField"));
    }

    void closeRequestEndsWithoutTheQuestion() {
        // Would answer the question if it appeared, which keeps the test from hanging; the checks
        // below then find it in watcher.seen.
        ModalWatcher watcher(ModalWatcher::clickButton("&Non"));
        QVERIFY(window->close());
        // close() has returned with the close event handled. A question it had queued is
        // up once the queue is drained: a modal one answered by the watcher from its own
        // loop, any other a visible window.
        QVERIFY(drainEventQueue());
        QVERIFY(watcher.seen.isEmpty());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QStringList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                shown << box->text();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(u'|')));
        QVERIFY(!window->isVisible());
    }

    // The birth date typed by the user, as the sheet's checks see it.
    void incompleteBirthYearIsCheckedOnLeavingTheField() {
        QApplication::setActiveWindow(window.get());
        window->newSheet();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet().surnameField()));
        int beeps = 0;
        connect(sheet().birthDateField(), &FlatMaskEdit::beeped, this, [&] { ++beeps; });
        RecordedFailures failures;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The second Tab goes from the first name to the birth date, the way a user gets there
        // from the surname.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet().birthDateField()));
        // Six digits fill day, month and half of the year. The separators are not typed: the mask
        // supplies them, and the last two year places stay blank.
        QTest::keyClicks(sheet().birthDateField(), QStringLiteral("120519"));
        QCOMPARE(sheet().birthDateField()->value(), QStringLiteral("12/05/19  "));
        QTest::keyClick(sheet().birthDateField(), Qt::Key_Tab);
        // The check runs from the event queue after the field has been left, so both the message
        // and the return of the focus are waited for.
        QTRY_COMPARE(failures.messages.size(), 1);
        QCOMPARE(failures.messages[0],
                 QStringLiteral("Valeur d'entrée incorrecte. Utiliser Echap pour abandonner les "
                                "modifications"));
        QCOMPARE(beeps, 1);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet().birthDateField()));
        // Places are counted in characters from 0, separators included: "12/05/19" fills 0 to 7,
        // so 8 is the first blank.
        QCOMPARE(sheet().birthDateField()->currentPlace(), 8); // the seventh digit place
        QCOMPARE(sheet().birthDateField()->value(), QStringLiteral("12/05/19  "));
        // Escape brings back the value from before the typing, here the blank date of the new
        // sheet.
        QTest::keyClick(sheet().birthDateField(), Qt::Key_Escape);
        QCOMPARE(sheet().birthDateField()->value(), QStringLiteral("  /  /    "));
        // Unchanged again: leaving it now says nothing, once the check that leaving queues
        // has run.
        QTest::keyClick(sheet().birthDateField(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 static_cast<QWidget*>(sheet().examinationDateField()));
        QVERIFY(drainEventQueue());
        QCOMPARE(failures.messages.size(), 1);
        QVERIFY(resultTexts(*window) == QStringList(6, QString()));
    }

    // The same half-typed year that is refused on leaving the field is accepted by the
    // calculation. It gets there because the click leaves the focus where it is, so the check on
    // leaving does not start.
    void calculerDoesNotTakeTheFocusFromTheDateField() {
        QApplication::setActiveWindow(window.get());
        window->newSheet();
        sheet().heightField()->setText(QStringLiteral("170"));
        sheet().weightField()->setText(QStringLiteral("70"));
        RecordedFailures failures;
        sheet().birthDateField()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(sheet().birthDateField(), QStringLiteral("120519"));
        QTest::mouseClick(window->calculateButton(), Qt::LeftButton, {}, QPoint(24, 24));
        QCOMPARE(sheet().humeWaterField()->text(), QStringLiteral("39,875636")); // handled
        // A check started by mistake would sit in the queue; draining it first makes the two
        // checks below meaningful.
        QVERIFY(drainEventQueue());
        QVERIFY(failures.messages.isEmpty());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet().birthDateField()));
        // Born in 2019, calculated in 2025: A = 6; a man of 170 cm and 70 kg.
        QCOMPARE(sheet().humeWaterField()->text(), QStringLiteral("39,875636"));
        // The Hume water is the same as at age 62, so this is the field that proves the year was
        // read as 2019: 56 years less add 56 x 0.09516 = 5.32896 to 38.33908.
        QCOMPARE(sheet().watsonWaterField()->text(), QStringLiteral("43,66804"));
    }

    // The capitals are made while typing, not by a later step, and for the surname alone: the
    // first name keeps its letters as typed.
    void surnameIsStoredInCapitals() {
        sheet().surnameField()->clear();
        sheet().surnameField()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(sheet().surnameField(), QStringLiteral("du Pont"));
        QCOMPARE(sheet().surnameField()->text(), QStringLiteral("DU PONT"));
        sheet().firstNameField()->clear();
        sheet().firstNameField()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(sheet().firstNameField(), QStringLiteral("Jean-luc"));
        QCOMPARE(sheet().firstNameField()->text(), QStringLiteral("Jean-luc"));
    }

    // The locales are named outright, so the settings of the machine that runs the tests play no
    // part.
    void regionalSettingsFromLocale() {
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
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("startDate"); // 3 May 1963 as shown
        QTest::addColumn<QString>("examDate");  // 15 June 2025
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("typed"); // 31 December 1980, eight digits
        QTest::addColumn<QString>("typedDate");
        QTest::addColumn<QString>("decimal");
        // The members follow the order of the columns above. "typed" holds bare digits in the
        // locale's own order: 31 December 1980 is "31121980" for fr_FR, "12311980" for en_US and
        // "19801231" for fr_CA.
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
        // init() has already opened a French window. It is closed first, so that one window at a
        // time is there to be active and to take keys.
        window.reset();
        // Set up before the new window is built, so that a failure in its start-up calculation is
        // recorded too.
        RecordedFailures failures;
        today = QDate(2025, 6, 15);
        window = std::make_unique<MainWindow>(
            MainWindow::Context{[this] { return today; }, regionalSettingsOf(QLocale(locale))});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QApplication::setActiveWindow(window.get());

        // The worked example opens, with no box.
        QCOMPARE(sheet().birthDateField()->value(), startDate);
        QCOMPARE(sheet().examinationDateField()->value(), examDate);
        QStringList expected = examples::texts(examples::kWorkedExamples[0].results);
        // The example texts are written with a French comma. Swapping it gives the expected texts
        // for any locale, as the digits themselves are the same, also for ar_EG.
        expected.replaceInStrings(QStringLiteral(","), decimal);
        QCOMPARE(resultTexts(*window), expected);
        QCOMPARE(window->humeSeries()->markText(0),
                 QStringLiteral("21") + decimal + QStringLiteral("07 %"));

        // "Nouveau", then the date typed as a user would, and "Calculer".
        window->newSheet();
        QCOMPARE(sheet().birthDateField()->value(), empty);
        sheet().birthDateField()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(sheet().birthDateField(), typed);
        QCOMPARE(sheet().birthDateField()->value(), typedDate);
        // Leaving the field queues its check. With all eight digits typed it must stay silent,
        // which is verified once the queue has been drained.
        QTest::keyClick(sheet().birthDateField(), Qt::Key_Tab);
        QTest::mouseClick(window->calculateButton(), Qt::LeftButton, {}, QPoint(24, 24));
        QVERIFY(!sheet().watsonWaterField()->text().isEmpty()); // the click was handled
        QVERIFY(drainEventQueue());
        QVERIFY2(failures.messages.isEmpty(), qPrintable(failures.messages.join(u'|')));
        // Born in 1980, calculated in 2025: A = 45; a man of 150 cm and 50 kg.
        QString water = QString::fromUtf8((*examples::resultsOf(kMale, 150, 50, 45))[3]);
        water.replace(QStringLiteral(","), decimal);
        QCOMPARE(sheet().watsonWaterField()->text(), water);
        // Makes sure the number really has a decimal part; a whole number would pass the
        // comparison above without testing the separator.
        QVERIFY(sheet().watsonWaterField()->text().contains(decimal));
    }

    // The display-only fields take no text of any kind: composed letters of dead keys
    // (input-method text), a paste, a drop. What they show is what gets printed.
    void displayOnlyFieldsTakeNoText_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("way");
        // Seven line fields with four ways each, then the text parts of height and weight with
        // three, make 34 rows.
        const QStringList fields{"humeWaterField",      "humeLeanMassField",   "humeFatMassField",
                                 "watsonWaterField",    "watsonLeanMassField", "watsonFatMassField",
                                 "examinationDateField"};
        for (const QString& field : fields)
            for (const char* way : {"input method", "paste slot", "paste key", "drop"})
                QTest::addRow("%s, %s", qPrintable(field), way) << field << QString(way);
        for (const char* field : {"heightField", "weightField"})
            for (const char* way : {"input method", "paste slot", "drop"})
                QTest::addRow("%s text, %s", field, way) << QString(field) << QString(way);
    }
    void displayOnlyFieldsTakeNoText() {
        QFETCH(QString, field);
        QFETCH(QString, way);
        QWidget* widget = window->findChild<QWidget*>(field);
        QVERIFY(widget);
        // Height and weight are spin fields, not line edits, so this cast gives null for them and
        // their inner text part is used in its place.
        auto* edit = qobject_cast<QLineEdit*>(widget);
        if (auto* spin = qobject_cast<FlatSpinEdit*>(widget))
            edit = spin->textPart();
        QVERIFY(edit);
        const QString before = edit->text();
        // "Unchanged" proves little for an empty field, so there must be a text to lose. The
        // results are there because init() has waited for the first calculation.
        QVERIFY(!before.isEmpty());
        QApplication::setActiveWindow(window.get());
        edit->setFocus(Qt::TabFocusReason);
        // Without a text on the clipboard a paste would do nothing anywhere and the test would
        // pass for the wrong reason.
        QApplication::clipboard()->setText(QStringLiteral("12"));

        // The field tells the input method that it takes no input. The events are sent all the
        // same, as the text must be refused even when they do arrive.
        if (way == QLatin1String("input method")) {
            // "^" then "e" on a French layout: a pre-edit, then the composed letter.
            QCOMPARE(edit->inputMethodQuery(Qt::ImEnabled), QVariant(false));
            QInputMethodEvent preedit(QStringLiteral("^"), {});
            QApplication::sendEvent(edit, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("\u00ea"));
            QApplication::sendEvent(edit, &commit);
        } else if (way == QLatin1String("paste slot")) {
            // Called by name through the meta-object, this reaches the slot without any key press,
            // so blocking Ctrl+V alone would not be enough.
            QVERIFY(QMetaObject::invokeMethod(edit, "paste"));
        } else if (way == QLatin1String("paste key")) {
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            auto* data = new QMimeData;
            data->setText(QStringLiteral("12"));
            const QPointF at(edit->width() / 2.0, edit->height() / 2.0);
            // The drag must be refused on entering. The drop is then sent regardless, to show that
            // the field does not depend on that refusal.
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(edit, &enter);
            QVERIFY(!enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(edit, &drop);
            // The events do not take over the data, so it is deleted here, after both have been
            // handled.
            delete data;
        }
        QCOMPARE(edit->text(), before);
    }

    void accessibleNames() {
        QCOMPARE(sheet().birthDateField()->accessibleName(), QStringLiteral("Date de naissance"));
        QCOMPARE(sheet().examinationDateField()->accessibleName(),
                 QStringLiteral("Date de l' examen"));
        // Both formulas have fields for the same quantities, so the name in brackets is what tells
        // them apart when read aloud.
        QCOMPARE(sheet().humeLeanMassField()->accessibleName(),
                 QStringLiteral("Masse maigre non hydrique (Hume)"));
        QCOMPARE(sheet().watsonWaterField()->accessibleName(),
                 QStringLiteral("Eau corporelle totale (Watson)"));
        QCOMPARE(window->calculateButton()->accessibleName(), QStringLiteral("Calculer"));
        // Each caption labels its field.
        const auto* caption = window->findChild<QLabel*>(QStringLiteral("sexCaption"));
        QVERIFY(caption);
        // The buddy is the link between a label and the widget it describes.
        QCOMPARE(caption->buddy(), static_cast<QWidget*>(sheet().sexField()));
    }

    // What a screen reader hears: a window named by its title, its title picture as the
    // product's name, result fields that are read-only and nothing else, input fields that
    // are editable, and the charts' shares as their description.
    void accessibleRolesAndStates() {
        // The interfaces belong to Qt's accessibility cache, so the test does not delete them.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window.get());
        QCOMPARE(face->role(), QAccessible::Window);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("TALVIREN Version 1.0"));
        QAccessibleInterface* title = QAccessible::queryAccessibleInterface(
            window->findChild<QWidget*>(QStringLiteral("title")));
        QCOMPARE(title->role(), QAccessible::Graphic);
        QCOMPARE(title->text(QAccessible::Name), QStringLiteral("TALVIREN"));
        for (FlatEdit* field : sheet().resultFields()) {
            const QAccessible::State state = QAccessible::queryAccessibleInterface(field)->state();
            // Both flags are checked, since a field could report itself as read-only and editable
            // at once. The field's name goes into the failure text because the loop covers
            // several.
            QVERIFY2(state.readOnly && !state.editable, qPrintable(field->accessibleName()));
        }
        for (QWidget* field : {static_cast<QWidget*>(sheet().surnameField()),
                               static_cast<QWidget*>(sheet().birthDateField())}) {
            const QAccessible::State state = QAccessible::queryAccessibleInterface(field)->state();
            QVERIFY2(state.editable && !state.readOnly, qPrintable(field->accessibleName()));
        }
        QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(window->humeChart());
        QCOMPARE(chart->text(QAccessible::Name), QStringLiteral("Formule de HUME"));
        // The shares are rounded one by one, so they add up to 100,01 here. The water is 39.875636
        // of 70 kg, that is 56.965 %, shown as 56,97.
        QCOMPARE(chart->text(QAccessible::Description),
                 QStringLiteral("MAIGRE 21,07 %; EAU 56,97 %; GRASSE 21,97 %"));
    }
};

// Builds the QApplication that the widgets need and runs the tests. The .moc include below is
// required because a Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
