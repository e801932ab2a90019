// One calculation of a sheet (assess()): the result texts and the marks of every
// worked example, how each way of stopping or failing ends, the regional settings, and the
// texts of given results (describeResults()).

#include "core/calculation.h"

#include "../support/examplerows.h"

#include <QtTest>

using namespace talviren;

// Lets Outcome serve as the type of a test data column in stopsAndFailures_data(). The macro has
// to stand outside any namespace and before the first use of the type, hence the full name.
Q_DECLARE_METATYPE(talviren::Assessment::Outcome)

namespace {

using Outcome = Assessment::Outcome;

// Turns a fixed array of result or mark texts into a list that QCOMPARE can compare and print. The
// size is deduced, so the same helper takes the six results and the three marks of a chart.
template <std::size_t N> QStringList texts(const std::array<std::string, N>& items) {
    QStringList list;
    for (const std::string& item : items)
        list << QString::fromStdString(item);
    return list;
}

// The default sheet's texts, as the window hands them over, calculated in 2025.
SheetInput defaultSheet() {
    // Each test changes only the fields it is about. The text of an empty birth date keeps its
    // default, which stopsAndFailures() relies on being "  /  /    ".
    SheetInput in;
    in.birthDate = "03/05/1963";
    in.sex = std::string(kMale);
    in.height = "170";
    in.weight = "70";
    // A fixed year keeps the ages, and so the expected texts, independent of the day the tests
    // run.
    in.currentYear = 2025;
    return in;
}

} // namespace

class TestCalculation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workedExamples_data() {
        QTest::addColumn<int>("example");
        // A row carries only the index of its example, so the example type needs no registration
        // as a column type; the test looks the example up again.
        for (std::size_t i = 0; i < examples::kWorkedExamples.size(); ++i)
            QTest::newRow(examples::kWorkedExamples[i].name) << int(i);
    }
    void workedExamples() {
        QFETCH(int, example);
        const examples::WorkedExample& e = examples::kWorkedExamples[std::size_t(example)];
        SheetInput in = defaultSheet();
        in.sex = std::string(e.sex);
        in.height = std::to_string(e.height);
        in.weight = std::to_string(e.weight);
        // The birth date stays in 1963 and the year of the calculation moves instead: an age of 62
        // gives 2025.
        in.currentYear = 1963 + e.age;
        const Assessment a = assess(in, RegionalSettings::french());
        QCOMPARE(a.outcome, Outcome::Assessed);
        QVERIFY(a.failure.empty());
        // The six texts are water, lean mass and fat mass by Hume, then the same three by Watson.
        QCOMPARE(texts(a.shown.results), examples::texts(e.results));
        QCOMPARE(texts(a.shown.humeMarks), examples::texts(e.humeMarks));
        QCOMPARE(texts(a.shown.watsonMarks), examples::texts(e.watsonMarks));
    }

    // These sheets have expected results but no marks, so moreSheets() compares the six texts
    // only.
    void moreSheets_data() {
        QTest::addColumn<int>("sheet");
        for (std::size_t i = 0; i < std::size(examples::kMoreSheets); ++i) {
            const examples::SheetResults& r = examples::kMoreSheets[i];
            // addRow() builds the row name from a format, so a failure names the sheet and not
            // just its index.
            QTest::addRow("%s %d cm, %d kg, %d years", r.sex == kMale ? "man" : "woman", r.height,
                          r.weight, r.age)
                << int(i);
        }
    }
    void moreSheets() {
        QFETCH(int, sheet);
        const examples::SheetResults& r = examples::kMoreSheets[std::size_t(sheet)];
        SheetInput in = defaultSheet();
        in.sex = std::string(r.sex);
        in.height = std::to_string(r.height);
        in.weight = std::to_string(r.weight);
        in.currentYear = 1963 + r.age;
        const Assessment a = assess(in, RegionalSettings::french());
        QCOMPARE(a.outcome, Outcome::Assessed);
        QCOMPARE(texts(a.shown.results), examples::texts(r.results));
    }

    // Reading stops at the first text it cannot read, in the order birth date, height,
    // weight; an empty birth date stops it before anything is read, a weight of "0" after.
    void stopsAndFailures_data() {
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("failure");
        const QString man = QStringLiteral("Masculin");
        // The bare literals in the rows become QString, which is what the text columns hold.
        QTest::newRow("empty birth date") << "  /  /    " << man << "170"
                                          << "70" << Outcome::Stopped << "";
        // The unreadable height makes no difference, because the calculation stops before it gets
        // that far.
        QTest::newRow("empty birth date, unreadable height") << "  /  /    " << man << "x"
                                                             << "70" << Outcome::Stopped << "";
        QTest::newRow("impossible date")
            << "31/02/1990" << man << "170"
            << "70" << Outcome::Failed << "'31/02/1990' n'est pas une date correcte";
        // Only a text equal to the empty one stops quietly. This one has a day and a month, so it
        // is read and fails, and the message quotes it with its blanks.
        QTest::newRow("year places blank")
            << "12/05/    " << man << "170"
            << "70" << Outcome::Failed << "'12/05/    ' n'est pas une date correcte";
        // Both texts are unreadable, but only the first in reading order is reported.
        QTest::newRow("bad date before bad height")
            << "  /  /1990" << man << "x"
            << "70" << Outcome::Failed << "'  /  /1990' n'est pas une date correcte";
        // The comma is the French decimal separator, yet height and weight have to be whole
        // numbers.
        QTest::newRow("height not a whole number")
            << "03/05/1963" << man << "17,5"
            << "70" << Outcome::Failed
            << QString::fromUtf8("'17,5' n'est pas une valeur entière correcte");
        // An empty weight is a failure with a message, unlike a weight of "0", which stops without
        // one.
        QTest::newRow("empty weight")
            << "03/05/1963" << man << "170"
            << "" << Outcome::Failed
            << QString::fromUtf8("'' n'est pas une valeur entière correcte");
        // A weight of "0" would stop the calculation, but the height is read first and its failure
        // wins.
        QTest::newRow("bad height before weight 0")
            << "03/05/1963" << man << ""
            << "0" << Outcome::Failed
            << QString::fromUtf8("'' n'est pas une valeur entière correcte");
        QTest::newRow("weight 0") << "03/05/1963" << man << "170"
                                  << "0" << Outcome::Stopped << "";
        // A birth year after the year of the calculation (2025): a negative age.
        QTest::newRow("born the next year")
            << "01/01/2026" << man << "170"
            << "70" << Outcome::Failed << "'01/01/2026' n'est pas une date correcte";
        QTest::newRow("born in 9999")
            << "31/12/9999" << man << "170"
            << "70" << Outcome::Failed << "'31/12/9999' n'est pas une date correcte";
        // In 2025 the year 63 is read as 2063, which makes the age -38. The date itself is
        // readable, but it gets the same message as an impossible one.
        QTest::newRow("two-digit year read in the next hundred years")
            << "03/05/63  " << man << "170"
            << "70" << Outcome::Failed << "'03/05/63  ' n'est pas une date correcte";
        // The age is checked as soon as the date is read, so the height is not reached.
        QTest::newRow("negative age before bad height")
            << "01/01/2026" << man << "x"
            << "70" << Outcome::Failed << "'01/01/2026' n'est pas une date correcte";
        QTest::newRow("negative age before weight 0")
            << "01/01/2026" << man << "170"
            << "0" << Outcome::Failed << "'01/01/2026' n'est pas une date correcte";
        // With a valid date the missing sex would end in NoFormula; the negative age comes first.
        QTest::newRow("negative age, no sex")
            << "01/01/2026"
            << ""
            << "170"
            << "70" << Outcome::Failed << "'01/01/2026' n'est pas une date correcte";
        // The texts can all be read, but no formula fits, and that ends without a message.
        QTest::newRow("no sex") << "03/05/1963"
                                << ""
                                << "170"
                                << "70" << Outcome::NoFormula << "";
        // The sex is compared exactly, so a different case selects no formula.
        QTest::newRow("sex in lower case") << "03/05/1963"
                                           << "masculin"
                                           << "170"
                                           << "70" << Outcome::NoFormula << "";
    }
    void stopsAndFailures() {
        QFETCH(QString, birthDate);
        QFETCH(QString, sex);
        QFETCH(QString, height);
        QFETCH(QString, weight);
        QFETCH(Outcome, outcome);
        QFETCH(QString, failure);
        SheetInput in = defaultSheet();
        in.birthDate = birthDate.toStdString();
        in.sex = sex.toStdString();
        in.height = height.toStdString();
        in.weight = weight.toStdString();
        const Assessment a = assess(in, RegionalSettings::french());
        QCOMPARE(a.outcome, outcome);
        QCOMPARE(QString::fromStdString(a.failure), failure);
        // No row here ends in Assessed, and in each case the six result texts must be empty, not
        // "0", so that nothing passes for a calculated value.
        QCOMPARE(texts(a.shown.results), QStringList(6, QString()));
    }

    // The birth date is read by the regional pattern and is empty by the field's own empty
    // text; the texts take the regional decimal separator.
    void regionalSettings() {
        // Only the decimal separator and the pattern are changed; the date separator keeps its
        // default, which has to match the slashes in the birth date below.
        RegionalSettings us;
        us.decimalSeparator = ".";
        us.shortDatePattern = "M/d/yyyy";
        SheetInput in = defaultSheet();
        in.birthDate = "05/03/1963";
        const Assessment a = assess(in, us);
        QCOMPARE(a.outcome, Outcome::Assessed);
        QCOMPARE(texts(a.shown.results),
                 QStringList({"39.875636", "54.6241589041096", "15.3758410958904", "38.33908",
                              "52.5192876712329", "17.4807123287671"}));
        // Each mark is a share of the weight: lean mass less water is about 14.7485 kg, and of 70
        // kg that is 21.07 %.
        QCOMPARE(texts(a.shown.humeMarks), QStringList({"21.07 %", "56.97 %", "21.97 %"}));

        // The decimal separator is left at its default, so the last comparison can use the French
        // texts of the first worked example.
        RegionalSettings iso;
        iso.shortDatePattern = "yyyy-MM-dd";
        iso.dateSeparator = "-";
        in.birthDate = "    -  -  ";
        // The field's empty text has to change along with the separator. It is what the birth date
        // is compared with, so the same text stops the calculation here.
        in.emptyBirthDate = "    -  -  ";
        QCOMPARE(assess(in, iso).outcome, Outcome::Stopped);
        // The empty text set above stays in place; this date differs from it and is therefore
        // read.
        in.birthDate = "1963-05-03";
        QCOMPARE(texts(assess(in, iso).shown.results),
                 examples::texts(examples::kWorkedExamples[0].results));
    }

    // The age is the difference of the calendar years: born on the last or the first day of
    // 1963, calculated on any day of 2025, a man is 62.
    void ageIsADifferenceOfYears() {
        SheetInput in = defaultSheet();
        in.birthDate = "31/12/1963";
        const Assessment late = assess(in, RegionalSettings::french());
        in.birthDate = "01/01/1963";
        const Assessment early = assess(in, RegionalSettings::french());
        QCOMPARE(texts(late.shown.results), texts(early.shown.results));
        // Index 3 is the Watson water, the first result that depends on a man's age. Comparing it
        // with a known text shows that both ages are 62 and not merely equal.
        QCOMPARE(QString::fromStdString(late.shown.results[3]), QStringLiteral("38,33908"));
    }

    // Ages from 0 up are calculated: a birth date later in the year of the calculation is
    // age 0, whatever the month and day. A man of 170 cm and 70 kg.
    void agesFromZeroUp_data() {
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<QString>("watsonWater");
        QTest::newRow("born on the last day of 2025: A = 0") << "31/12/2025"
                                                             << "44,239";
        QTest::newRow("born on the first day of 2025: A = 0") << "01/01/2025"
                                                              << "44,239";
        // One year takes 0.09516 kg off the water: 44.239 - 0.09516 = 44.14384.
        QTest::newRow("born on the last day of 2024: A = 1") << "31/12/2024"
                                                             << "44,14384";
        // 75 is the first year of the window in 2025, so it gives the greatest age a two-digit
        // year can have. Fifty years take off 4.758 kg, which leaves 39.481.
        QTest::newRow("two-digit year 75: 1975, A = 50") << "03/05/75  "
                                                         << "39,481";
    }
    void agesFromZeroUp() {
        QFETCH(QString, birthDate);
        QFETCH(QString, watsonWater);
        SheetInput in = defaultSheet();
        in.birthDate = birthDate.toStdString();
        const Assessment a = assess(in, RegionalSettings::french());
        QCOMPARE(a.outcome, Outcome::Assessed);
        QCOMPARE(QString::fromStdString(a.shown.results[3]), watsonWater);
        // The Hume water does not depend on age, so it has to stay the same in all rows.
        QCOMPARE(QString::fromStdString(a.shown.results[0]), QStringLiteral("39,875636"));
    }

    // Zero results, as after "Nouveau": every text "0" and every share 100 %.
    void textsOfZeroResults() {
        // The empty braces give two results with all members zero. The three parts then add up to
        // 0 and a plain share would be 0 divided by 0; the texts must show 100 % instead.
        const ResultTexts t = describeResults({}, {}, RegionalSettings::french());
        QCOMPARE(texts(t.results), QStringList(6, QStringLiteral("0")));
        QCOMPARE(texts(t.humeMarks), QStringList(3, QStringLiteral("100 %")));
        QCOMPARE(texts(t.watsonMarks), QStringList(3, QStringLiteral("100 %")));
    }
};

// Unlike the applessly run birth date tests, this program creates an application object before the
// tests start.
QTEST_MAIN(TestCalculation)
#include "tst_calculation.moc"
