// Hostile input through the real main window: pastes into the birth date and the names
// (letters, 10,000 characters, non-ASCII digits, other separators, a date with a time,
// emoji, combining marks, right-to-left text, control characters) and into the fields that
// take no paste, then "Calculer" by a click on its button; "Calculer" a thousand times,
// "Nouveau" and "Calculer" alternated, and a height and weight arrow held for 30 s of the
// repeat timer's time. Each field must keep what its rules allow and the results must be
// those of the rules.

#include "app/programme.h"
#include "assessment/patientsheet.h"
#include "core/composition.h"
#include "core/numbertext.h"
#include "widgets/barseries.h"
#include "widgets/beep.h"
#include "widgets/failure.h"
#include "widgets/flatcombobox.h"
#include "widgets/flatedit.h"
#include "widgets/flatmaskedit.h"
#include "widgets/flatspinedit.h"
#include "widgets/imagebutton.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace talviren;

namespace {

constexpr int kYear = 2025;

QStringList resultTexts(const Tprogramform& w) {
    QStringList texts;
    for (FlatEdit* field : w.sheet().resultFields())
        texts << field->text();
    return texts;
}

// The six texts of a sheet by the calculation's rules, straight from the core.
QStringList expectedTexts(std::string_view sex, int H, int W, int A) {
    const CompositionResult hume = CompositionFromWater(HumeWater(sex, W, H), W);
    const CompositionResult watson = CompositionFromWater(WatsonWater(sex, W, H, A), W);
    QStringList texts;
    for (double v : {hume.TotalWater, hume.LeanMass, hume.FatMass, watson.TotalWater,
                     watson.LeanMass, watson.FatMass})
        texts << QString::fromStdString(NumberText(v, ","));
    return texts;
}

// The worked example the window opens on: "Masculin", 170 cm, 70 kg, born in 1963.
const QStringList kStartTexts = {"39,875636", "54,6241589041096", "15,3758410958904",
                                 "38,33908",  "52,5192876712329", "17,4807123287671"};

void pasteInto(QWidget* field, const QString& text) {
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// A held arrow button for `ms` of the repeat timer's time: the press, then each timeout
// the timer would give in that time (the first after its delay, then one per interval),
// then the release over the button. The field must still repeat through repeatTimer().
template <typename Spin> void holdArrow(Spin* spin, QWidget* button, int ms) {
    if constexpr (requires { spin->repeatTimer(); }) {
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        QTimer* timer = spin->repeatTimer();
        QVERIFY2(timer->isActive(), "a held arrow starts the repeat timer");
        QCOMPARE(timer->interval(), Spin::kRepeatDelay);
        for (int t = Spin::kRepeatDelay; t <= ms; t += Spin::kRepeatInterval) {
            QVERIFY(timer->isActive());
            QMetaObject::invokeMethod(timer, "timeout");
            QCOMPARE(timer->interval(), Spin::kRepeatInterval);
        }
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY2(!timer->isActive(), "the release stops the repeat");
    } else {
        QSKIP("the whole-number field has no repeat-timer seam to drive its time");
    }
}

} // namespace

class TestHostile : public QObject {
    Q_OBJECT

    std::unique_ptr<Tprogramform> window;
    QStringList failures;
    FailurePresenter previousPresenter;
    int beeps = 0;

    const PatientSheet& sheet() { return window->sheet(); }
    void calculate() { QTest::mouseClick(window->Image10, Qt::LeftButton); }
    void reset() { QTest::mouseClick(window->Image5, Qt::LeftButton); }

private Q_SLOTS:
    void initTestCase() {
        previousPresenter = setFailurePresenter([this](const QString& m) { failures << m; });
        connect(&BeepNotifier::instance(), &BeepNotifier::beeped, this, [this] { ++beeps; });
    }
    void cleanupTestCase() { setFailurePresenter(previousPresenter); }

    void init() {
        window = std::make_unique<Tprogramform>(
            Tprogramform::Context{[] { return QDate(kYear, 6, 15); }, RegionalSettings::french()});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(resultTexts(*window), kStartTexts);
        failures.clear();
        beeps = 0;
    }
    void cleanup() { window.reset(); }

    void pasteBirthDate_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("value"); // the field's value after the paste
        QTest::addColumn<bool>("refused");  // the paste beeps and changes nothing
        QTest::addColumn<int>("age");       // after "Calculer"; -1: the results stay as they were
        QTest::addColumn<QString>("failure");

        const QString start = QStringLiteral("03/05/1963");
        QTest::newRow("letters") << "abcdefghij" << start << true << -1 << "";
        QTest::newRow("10,000 letters") << QString(10000, u'x') << start << true << -1 << "";
        QTest::newRow("10,000 digits")
            << QString(10000, u'1') << "11/11/1111" << false << kYear - 1111 << "";
        QTest::newRow("10,000 characters, a date first")
            << "03/05/1970" + QString(9990, u'z') << "03/05/1970" << false << kYear - 1970 << "";
        QTest::newRow("Arabic-Indic digits")
            << QString::fromUtf8("٠٣/٠٥/١٩٦٣") << start << true << -1 << "";
        QTest::newRow("full-width digits")
            << QString::fromUtf8("０３/０５/１９６３") << start << true << -1 << "";
        QTest::newRow("dashes") << "03-05-1963" << start << true << -1 << "";
        QTest::newRow("dots") << "03.05.1963" << start << true << -1 << "";
        QTest::newRow("year first") << "1963/05/03" << start << true << -1 << "";
        QTest::newRow("a date with a time") << "03/05/1970 12:30:00"
                                            << "03/05/1970" << false << kYear - 1970 << "";
        QTest::newRow("a line break after the date") << "03/05/1970\r\n"
                                                     << "03/05/1970" << false << kYear - 1970 << "";
        QTest::newRow("blanks before the date") << "   03/05/1970"
                                                << "03/05/1970" << false << kYear - 1970 << "";
        QTest::newRow("a tab inside") << "03/05/\t1963" << start << true << -1 << "";
        QTest::newRow("control characters")
            << QString::fromUtf8("\x01\x02\x1b[2J") << start << true << -1 << "";
        QTest::newRow("emoji") << QString::fromUtf8("😀/😀/😀") << start << true << -1 << "";
        QTest::newRow("right-to-left mark")
            << QString::fromUtf8("\u200f03/05/1963") << start << true << -1 << "";
        QTest::newRow("copied empty field")
            << "__/__/____" << QStringLiteral("  /  /    ") << false << -1 << "";
        QTest::newRow("two-digit year") << "12/05/19"
                                        << "12/05/19  " << false << kYear - 2019 << "";
        QTest::newRow("impossible date")
            << "31/02/1990"
            << "31/02/1990" << false << -1 << "'31/02/1990' n'est pas une date correcte";
        QTest::newRow("month 13") << "01/13/1990"
                                  << "01/13/1990" << false << -1
                                  << "'01/13/1990' n'est pas une date correcte";
        QTest::newRow("year 0000")
            << "01/01/0000"
            << "01/01/0000" << false << -1 << "'01/01/0000' n'est pas une date correcte";
        QTest::newRow("day and month blank")
            << "  /  /1990"
            << "  /  /1990" << false << -1 << "'  /  /1990' n'est pas une date correcte";
    }

    void pasteBirthDate() {
        QFETCH(QString, pasted);
        QFETCH(QString, value);
        QFETCH(bool, refused);
        QFETCH(int, age);
        QFETCH(QString, failure);

        pasteInto(sheet().EditNAISSANCE, pasted);
        QCOMPARE(sheet().EditNAISSANCE->value(), value);
        QCOMPARE(beeps, refused ? 1 : 0);

        calculate();
        QCOMPARE(failures, failure.isEmpty() ? QStringList() : QStringList{failure});
        QCOMPARE(resultTexts(*window), age < 0 ? kStartTexts : expectedTexts(kMale, 170, 70, age));
        QCOMPARE(sheet().EditNAISSANCE->value(), value);
    }

    void pasteNames_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("surname");   // the surname field shows capitals
        QTest::addColumn<QString>("firstName"); // the first name keeps the text as it is

        QTest::newRow("10,000 letters")
            << QString(10000, u'a') << QString(10000, u'A') << QString(10000, u'a');
        const QString accented = QString::fromUtf8("éèçàœ").repeated(2000);
        QTest::newRow("10,000 accented letters")
            << accented << QString::fromUtf8("ÉÈÇÀŒ").repeated(2000) << accented;
        QTest::newRow("emoji") << QString::fromUtf8("😀 jean 👨‍👩‍👧")
                               << QString::fromUtf8("😀 JEAN 👨‍👩‍👧")
                               << QString::fromUtf8("😀 jean 👨‍👩‍👧");
        QTest::newRow("combining marks") << QString::fromUtf8("e\u0301lodie a\u0308\u0323")
                                         << QString::fromUtf8("E\u0301LODIE A\u0308\u0323")
                                         << QString::fromUtf8("e\u0301lodie a\u0308\u0323");
        QTest::newRow("right-to-left")
            << QString::fromUtf8("שלום عليكم dupont") << QString::fromUtf8("שלום عليكم DUPONT")
            << QString::fromUtf8("שלום عليكم dupont");
        QTest::newRow("direction overrides") << QString::fromUtf8("ab\u202Ecd\u202C\u2067ef\u2069")
                                             << QString::fromUtf8("AB\u202ECD\u202C\u2067EF\u2069")
                                             << QString::fromUtf8("ab\u202Ecd\u202C\u2067ef\u2069");
        QTest::newRow("letters without a one-letter capital")
            << QString::fromUtf8("ßŉǰﬁ") << QString::fromUtf8("ßŉǰﬁ") << QString::fromUtf8("ßŉǰﬁ");
        QTest::newRow("letters outside the basic plane")
            << QString::fromUtf8("𐐨𞤢") << QString::fromUtf8("𐐀𞤀")
            << QString::fromUtf8("𐐨𞤢");
        QTest::newRow("control characters") << QString::fromUtf8("a\tb\x01"
                                                                 "c\x1b[0md\x7f")
                                            << QString::fromUtf8("A\tB\x01"
                                                                 "C\x1b[0MD\x7f")
                                            << QString::fromUtf8("a\tb\x01"
                                                                 "c\x1b[0md\x7f");
        // Not a character: the capitals take the replacement character in its place.
        QTest::newRow("a lone surrogate")
            << QString(QChar(0xD800)) + "x" << QString(QChar(0xFFFD)) + "X"
            << QString(QChar(0xD800)) + "x";
    }

    void pasteNames() {
        QFETCH(QString, pasted);
        QFETCH(QString, surname);
        QFETCH(QString, firstName);

        pasteInto(sheet().EditNOM, pasted);
        pasteInto(sheet().EditPRENOM, pasted);
        QCOMPARE(sheet().EditNOM->text(), surname);
        QCOMPARE(sheet().EditPRENOM->text(), firstName);

        calculate();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'|')));
        QCOMPARE(resultTexts(*window), kStartTexts); // the names take no part
        QCOMPARE(sheet().EditNOM->text(), surname);
        QCOMPARE(sheet().EditPRENOM->text(), firstName);
        window->grab(); // paints every field with its text
    }

    // Fields nothing can be pasted into: the examination date, height, weight and results.
    void pasteIntoFieldsThatRefuseIt_data() {
        QTest::addColumn<QString>("field");
        for (const char* name :
             {"EditEXAMEN", "EDITTAILLE", "EDITPOIDS", "EDITHUME1", "EDITWATSON3"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void pasteIntoFieldsThatRefuseIt() {
        QFETCH(QString, field);
        QWidget* widget = window->findChild<QWidget*>(field);
        QVERIFY(widget);
        auto* spin = qobject_cast<FlatSpinEditInteger*>(widget);
        QWidget* target = spin ? spin->textPart() : widget;
        const auto textOf = [&] {
            if (spin)
                return spin->text();
            if (auto* mask = qobject_cast<FlatMaskEdit*>(widget))
                return mask->value();
            return static_cast<QLineEdit*>(widget)->text();
        };
        const QString before = textOf();
        const QString pasted = QStringLiteral("12345678901234567890") + QString(10000, u'9');
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(textOf(), before);
        calculate();
        QCOMPARE(resultTexts(*window), kStartTexts);
    }

    void calculateAThousandTimes() {
        pasteInto(sheet().EditNAISSANCE, QStringLiteral("29/02/2000"));
        const QStringList expected = expectedTexts(kMale, 170, 70, kYear - 2000);
        for (int i = 0; i < 1000; ++i) {
            calculate();
            if (resultTexts(*window) != expected)
                QFAIL(qPrintable(QStringLiteral("click %1 gave %2")
                                     .arg(i + 1)
                                     .arg(resultTexts(*window).join(u' '))));
        }
        QVERIFY(failures.isEmpty());
        QCOMPARE(window->Series1->count(), 3);
        QCOMPARE(window->BarSeries1->count(), 3);
    }

    void newAndCalculateAlternated() {
        sheet().COMBOSEX->setCurrentIndex(1);
        const QStringList expected = expectedTexts(kFemale, 150, 50, 0);
        for (int i = 0; i < 200; ++i) {
            reset();
            QCOMPARE(sheet().EditNAISSANCE->value(), QStringLiteral("  /  /    "));
            calculate(); // an empty birth date: nothing changes
            for (const QString& text : resultTexts(*window))
                QVERIFY2(text.isEmpty(), qPrintable(QStringLiteral("round %1").arg(i)));
            pasteInto(sheet().EditNAISSANCE, QStringLiteral("15/06/2025"));
            calculate();
            if (resultTexts(*window) != expected)
                QFAIL(qPrintable(QStringLiteral("round %1 gave %2")
                                     .arg(i)
                                     .arg(resultTexts(*window).join(u' '))));
        }
        QVERIFY(failures.isEmpty());
    }

    void heldArrowForThirtySeconds_data() {
        QTest::addColumn<bool>("weight"); // the weight field, else the height
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("limit");
        QTest::newRow("height up") << false << true << 250;
        QTest::newRow("height down") << false << false << 30;
        QTest::newRow("weight up") << true << true << 200;
        QTest::newRow("weight down") << true << false << 1;
    }

    void heldArrowForThirtySeconds() {
        QFETCH(bool, weight);
        QFETCH(bool, up);
        QFETCH(int, limit);
        FlatSpinEditInteger* field = weight ? sheet().EDITPOIDS : sheet().EDITTAILLE;
        holdArrow(field, up ? field->upButton() : field->downButton(), 30000);
        QCOMPARE(field->text(), QString::number(limit));
        calculate();
        QCOMPARE(resultTexts(*window),
                 expectedTexts(kMale, weight ? 170 : limit, weight ? limit : 70, kYear - 1963));
        QVERIFY(failures.isEmpty());
    }
};

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
