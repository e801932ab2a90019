// The two body-water formulas and the derivation of lean, fat and dry lean mass, checked
// through the texts the sheet shows and the marks the charts show.

#include "core/birthdate.h"
#include "core/composition.h"
#include "core/numbertext.h"

#include "../support/examplerows.h"

#include <QtTest>

#include <cmath>
#include <cstdio>
#include <limits>

using namespace talviren;

namespace {

QByteArray sexText(std::string_view sex) {
    return QByteArray(sex.data(), static_cast<qsizetype>(sex.size()));
}

std::string_view view(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A double's exact value in hexadecimal: QCOMPARE on doubles is fuzzy, these tests are not.
QByteArray exactly(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return buffer;
}

QString text(double value) {
    return QString::fromStdString(numberText(value, ","));
}

// The three mark texts of one chart, in the order "MAIGRE", "EAU", "GRASSE".
QStringList markTexts(const CompositionResult& r) {
    const double a = r.dryLeanMass, b = r.totalWater, c = r.fatMass;
    QStringList marks;
    for (double v : {a, b, c})
        marks << QString::fromStdString(percentText(markPercent(v, a, b, c), ","));
    return marks;
}

// The "same formula in plain double": every product and sum rounded to double at once.
// volatile keeps the compiler from folding or contracting the steps.
double watsonFemaleInDouble(int W, int H) {
    volatile double w = W, h = H;
    volatile double weightTerm = w * 0.2466;
    volatile double withConstant = weightTerm - 2.097;
    volatile double heightTerm = h * 0.1069;
    volatile double water = withConstant + heightTerm;
    return water;
}

} // namespace

class TestComposition : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void workedExamples_data();
    void workedExamples();
    void dryLeanMassOfDefaultSheet();
    void compartmentsAddUpToWeight_data();
    void compartmentsAddUpToWeight();
    void chartMarks_data();
    void chartMarks();
    void watsonFatMassNeedsExtendedFormula();
    void leanMassDividesInExtended();
    void markPercentMultipliesInExtended();
    void ageFromBirthDate_data();
    void ageFromBirthDate();
    void watsonMaleAgeStep_data();
    void watsonMaleAgeStep();
    void womenAndHumeIgnoreAge_data();
    void womenAndHumeIgnoreAge();
    void unknownSexGivesZero_data();
    void unknownSexGivesZero();
    void derivationOfZeroWater();
};

// The worked examples: sheet, then the result texts in the order the sheet shows them.
void TestComposition::workedExamples_data() {
    QTest::addColumn<QByteArray>("sex");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("age");
    QTest::addColumn<QStringList>("texts");

    for (const examples::WorkedExample& e : examples::kWorkedExamples) {
        QTest::newRow(e.name) << sexText(e.sex) << e.height << e.weight << e.age
                              << examples::texts(e.results);
        // A woman's results are the same at any age.
        if (e.sex == kFemale)
            for (int age : {0, 62, -1})
                QTest::addRow("%s, A=%d", e.name, age)
                    << sexText(e.sex) << e.height << e.weight << age << examples::texts(e.results);
    }
}

void TestComposition::workedExamples() {
    QFETCH(QByteArray, sex);
    QFETCH(int, height);
    QFETCH(int, weight);
    QFETCH(int, age);
    QFETCH(QStringList, texts);

    const CompositionResult hume =
        compositionFromWater(humeWater(view(sex), weight, height), weight);
    const CompositionResult watson =
        compositionFromWater(watsonWater(view(sex), weight, height, age), weight);
    const QStringList shown{text(hume.totalWater),   text(hume.leanMass),   text(hume.fatMass),
                            text(watson.totalWater), text(watson.leanMass), text(watson.fatMass)};
    QCOMPARE(shown, texts);
}

void TestComposition::dryLeanMassOfDefaultSheet() {
    const CompositionResult hume = compositionFromWater(humeWater(kMale, 70, 170), 70);
    const CompositionResult watson = compositionFromWater(watsonWater(kMale, 70, 170, 62), 70);
    QCOMPARE(text(hume.dryLeanMass), QString::fromUtf8(examples::kDefaultHumeDryLeanMass));
    QCOMPARE(text(watson.dryLeanMass), QString::fromUtf8(examples::kDefaultWatsonDryLeanMass));
}

// Dry lean mass, water and fat mass are the weight, up to the rounding of three doubles,
// and each member follows from the one before it.
void TestComposition::compartmentsAddUpToWeight_data() {
    QTest::addColumn<double>("water");
    QTest::addColumn<int>("weight");
    QTest::newRow("default sheet Hume") << humeWater(kMale, 70, 170) << 70;
    QTest::newRow("small woman Watson (negative fat)") << watsonWater(kFemale, 25, 142, 0) << 25;
    QTest::newRow("tall light man Hume") << humeWater(kMale, 1, 250) << 1;
    QTest::newRow("negative water") << humeWater(kFemale, 1, 30) << 1;
    QTest::newRow("heaviest") << watsonWater(kMale, 200, 250, 0) << 200;
}

void TestComposition::compartmentsAddUpToWeight() {
    QFETCH(double, water);
    QFETCH(int, weight);
    const CompositionResult r = compositionFromWater(water, weight);
    QCOMPARE(exactly(r.totalWater), exactly(water));
    QVERIFY(qAbs(r.leanMass * 0.73 - water) <= 1e-13 * qMax(1.0, qAbs(water)));
    QCOMPARE(exactly(r.fatMass), exactly(weight - r.leanMass));
    QCOMPARE(exactly(r.dryLeanMass), exactly(r.leanMass - r.totalWater));
    QVERIFY(qAbs(r.dryLeanMass + r.totalWater + r.fatMass - weight) <= 1e-12 * weight);
}

// The percent marks of both charts for the worked examples, "MAIGRE", "EAU", "GRASSE".
void TestComposition::chartMarks_data() {
    QTest::addColumn<QByteArray>("sex");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("age");
    QTest::addColumn<QStringList>("hume");
    QTest::addColumn<QStringList>("watson");

    for (const examples::WorkedExample& e : examples::kWorkedExamples)
        QTest::newRow(e.name) << sexText(e.sex) << e.height << e.weight << e.age
                              << examples::texts(e.humeMarks) << examples::texts(e.watsonMarks);
}

void TestComposition::chartMarks() {
    QFETCH(QByteArray, sex);
    QFETCH(int, height);
    QFETCH(int, weight);
    QFETCH(int, age);
    QFETCH(QStringList, hume);
    QFETCH(QStringList, watson);

    QCOMPARE(markTexts(compositionFromWater(humeWater(view(sex), weight, height), weight)), hume);
    QCOMPARE(markTexts(compositionFromWater(watsonWater(view(sex), weight, height, age), weight)),
             watson);
}

// The Watson fat mass of the small woman's sheet shows whether the formula really runs with
// a 64-bit significand: in plain double the water comes out one unit in the last place
// lower, and the fat mass text changes in its last digits.
void TestComposition::watsonFatMassNeedsExtendedFormula() {
    const double extended = watsonWater(kFemale, 25, 142, 0);
    const double plain = watsonFemaleInDouble(25, 142);

    QCOMPARE(exactly(plain),
             exactly(std::nextafter(extended, -std::numeric_limits<double>::infinity())));
    QCOMPARE(text(extended), QStringLiteral("19,2478"));
    QCOMPARE(text(compositionFromWater(extended, 25).fatMass), QStringLiteral("-1,3668493150685"));
    QCOMPARE(text(compositionFromWater(plain, 25).fatMass), QStringLiteral("-1,36684931506849"));
}

// leanMass is the extended quotient by the extended 0.73, rounded once; a plain double
// division (by the double 0.73) lands one unit in the last place away.
void TestComposition::leanMassDividesInExtended() {
    const double water = humeWater(kMale, 1, 32);
    QCOMPARE(text(water), QStringLiteral("-7,482997"));
    const CompositionResult r = compositionFromWater(water, 1);
    QCOMPARE(exactly(r.leanMass), exactly(-0x1.480593c97be26p+3));
    volatile double hydration = 0.73;
    QCOMPARE(exactly(water / hydration), exactly(-0x1.480593c97be27p+3));
}

// The same for a mark: the product and quotient run in extended precision.
void TestComposition::markPercentMultipliesInExtended() {
    const CompositionResult r = compositionFromWater(watsonWater(kFemale, 25, 142, 0), 25);
    const double a = r.dryLeanMass, b = r.totalWater, c = r.fatMass;
    QCOMPARE(exactly(markPercent(a, a, b, c)), exactly(0x1.9ab57f4e9c162p+4));
    QCOMPARE(exactly(markPercent(c, a, b, c)), exactly(0x1.3b6c30310a92dp+2));
    volatile double hundred = 100;
    const double total = std::fabs(a) + std::fabs(b) + std::fabs(c);
    QCOMPARE(exactly((std::fabs(a) * hundred) / total), exactly(0x1.9ab57f4e9c161p+4));
}

// The age is the current year minus the birth year read from the sheet's date, with no
// correction for month and day; it moves the Watson water of a man. (The formula takes a
// negative age too; a sheet's calculation refuses one, see tst_calculation.)
void TestComposition::ageFromBirthDate_data() {
    QTest::addColumn<QString>("birthDate");
    QTest::addColumn<int>("currentYear");
    QTest::addColumn<int>("age");
    QTest::addColumn<QString>("watsonWater");

    QTest::newRow("default sheet") << "03/05/1963" << 2025 << 62 << "38,33908";
    QTest::newRow("born 31 December") << "31/12/1963" << 2025 << 62 << "38,33908";
    QTest::newRow("born 1 January") << "01/01/1963" << 2025 << 62 << "38,33908";
    QTest::newRow("calculated in 2000") << "03/05/1963" << 2000 << 37 << "40,71808";
    QTest::newRow("born this year: A = 0") << "03/05/2025" << 2025 << 0 << "44,239";
    QTest::newRow("born next year: A = -1") << "03/05/2026" << 2025 << -1 << "44,33416";
    QTest::newRow("two-digit year, blanks left: 2063") << "03/05/63  " << 2025 << -38 << "47,85508";
}

void TestComposition::ageFromBirthDate() {
    QFETCH(QString, birthDate);
    QFETCH(int, currentYear);
    QFETCH(int, age);
    QFETCH(QString, watsonWater);

    const QByteArray utf8 = birthDate.toUtf8();
    const auto date = readDate(view(utf8), "dd/MM/yyyy", "/", currentYear);
    QVERIFY(date);
    const int A = currentYear - date->year;
    QCOMPARE(A, age);
    QCOMPARE(text(talviren::watsonWater(kMale, 70, 170, A)), watsonWater);
}

// Each further year lowers a man's Watson water by 0.09516 kg.
void TestComposition::watsonMaleAgeStep_data() {
    QTest::addColumn<int>("age");
    QTest::newRow("-1 to 0") << -1;
    QTest::newRow("0 to 1") << 0;
    QTest::newRow("61 to 62") << 61;
    QTest::newRow("119 to 120") << 119;
}

void TestComposition::watsonMaleAgeStep() {
    QFETCH(int, age);
    const double younger = watsonWater(kMale, 70, 170, age);
    const double older = watsonWater(kMale, 70, 170, age + 1);
    QVERIFY2(qAbs((younger - older) - 0.09516) < 1e-12,
             qPrintable(QString::number(younger - older, 'g', 17)));
}

void TestComposition::womenAndHumeIgnoreAge_data() {
    QTest::addColumn<int>("age");
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
    QTest::newRow("62") << 62;
    QTest::newRow("INT_MAX") << std::numeric_limits<int>::max();
    QTest::newRow("INT_MIN") << std::numeric_limits<int>::min();
}

void TestComposition::womenAndHumeIgnoreAge() {
    QFETCH(int, age);
    QCOMPARE(exactly(watsonWater(kFemale, 70, 170, age)),
             exactly(watsonWater(kFemale, 70, 170, 30)));
    QCOMPARE(text(watsonWater(kFemale, 70, 170, age)), QStringLiteral("33,338"));
}

// Only the two exact sex texts select a branch; case and accent count.
void TestComposition::unknownSexGivesZero_data() {
    QTest::addColumn<QByteArray>("sex");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("lower case") << QByteArray("masculin");
    QTest::newRow("no accent") << QByteArray("Feminin");
    QTest::newRow("Latin-1 accent") << QByteArray("F\xE9minin");
    QTest::newRow("trailing blank") << QByteArray("Masculin ");
}

void TestComposition::unknownSexGivesZero() {
    QFETCH(QByteArray, sex);
    QCOMPARE(exactly(humeWater(view(sex), 70, 170)), exactly(0.0));
    QCOMPARE(exactly(watsonWater(view(sex), 70, 170, 62)), exactly(0.0));
}

void TestComposition::derivationOfZeroWater() {
    QCOMPARE(compositionFromWater(0, 0), CompositionResult{});
    const CompositionResult r = compositionFromWater(0, 70);
    QCOMPARE(exactly(r.leanMass), exactly(0.0));
    QCOMPARE(exactly(r.fatMass), exactly(70.0));
    QCOMPARE(exactly(r.dryLeanMass), exactly(0.0));
}

QTEST_APPLESS_MAIN(TestComposition)
#include "tst_composition.moc"
