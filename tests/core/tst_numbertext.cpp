// The result fields' number text, the charts' mark percentages and their texts, and the
// whole-number reading of the height and weight fields.

#include "core/numbertext.h"

#include <QtTest>

#include <cmath>
#include <cstdio>
#include <limits>

using namespace talviren;

namespace {

// Takes the length from the string, so a NUL inside the text is copied too, and turns the result
// into a type QCOMPARE can print when a row fails.
QByteArray bytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// Borrows b's bytes without copying, so b must outlive the view. The explicit size lets a NUL
// inside the array reach the code under test instead of ending the text there.
std::string_view view(const QByteArray& b) {
    return std::string_view(b.constData(), static_cast<std::size_t>(b.size()));
}

// A double's exact value in hexadecimal: QCOMPARE on doubles is fuzzy.
QByteArray exactly(double value) {
    // Room to spare: the longest finite double in this form, such as -0x1.fffffffffffffp+1023,
    // takes 24 characters and the closing NUL.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return buffer;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data, calls that first to fill
// the table, then runs the slot once per row. Renaming one of a pair breaks the link. Expected
// values are written out by hand, so no row depends on the width of long double.
class TestNumberText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numberText_data();
    void numberText();
    void numberTextSeparatorPassedThrough_data();
    void numberTextSeparatorPassedThrough();
    void markPercent_data();
    void markPercent();
    void percentText_data();
    void percentText();
    void parseInteger_data();
    void parseInteger();
};

// The rows fix these rules together: at most 15 significant digits, trailing zeros dropped, and an
// upper-case E whose exponent has no plus sign and no padding zeros.
void TestNumberText::numberText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("zero") << 0.0 << QByteArray("0");
    // The sign of zero is not shown, although -0.0 is a distinct double.
    QTest::newRow("negative zero") << -0.0 << QByteArray("0");
    QTest::newRow("whole") << 70.0 << QByteArray("70");
    QTest::newRow("fraction below one") << 0.5 << QByteArray("0,5");
    QTest::newRow("negative") << -1.5 << QByteArray("-1,5");
    // The literal has 16 digits, ending in 59; the final 9 rounds the 5 before it up to 6.
    QTest::newRow("15 digits kept") << 54.62415890410959 << QByteArray("54,6241589041096");
    QTest::newRow("rounded at 15 digits") << 123456789012345.6 << QByteArray("123456789012346");

    // Fixed notation starts at 1e-4.
    QTest::newRow("1e-4") << 1e-4 << QByteArray("0,0001");
    QTest::newRow("negative 1e-4") << -1e-4 << QByteArray("-0,0001");
    QTest::newRow("15 nines below 1e-4")
        << 9.99999999999999e-5 << QByteArray("9,99999999999999E-5");
    // The largest double below 1e-4 rounds up to 1e-4 at 15 digits and so reads fixed.
    QTest::newRow("next double below 1e-4") << std::nextafter(1e-4, 0.0) << QByteArray("0,0001");
    // Zeros in front of the first nonzero digit do not count towards the 15: here 295890410960453
    // is already all of them, so the text has 18 decimals.
    QTest::newRow("three zeros after the separator")
        << 0.000295890410960453 << QByteArray("0,000295890410960453");

    // ... and ends just below 1e15.
    QTest::newRow("15 nines") << 999999999999999.0 << QByteArray("999999999999999");
    QTest::newRow("negative 15 nines") << -999999999999999.0 << QByteArray("-999999999999999");
    QTest::newRow("1e14") << 1e14 << QByteArray("100000000000000");
    QTest::newRow("1e15") << 1e15 << QByteArray("1E15");
    // This double is 999999999999999.875. At 15 digits it becomes 1e15, so the notation has to be
    // chosen from the rounded value; choosing it from the unrounded one would give fixed notation.
    QTest::newRow("next double below 1e15 carries to 1E15")
        << std::nextafter(1e15, 0.0) << QByteArray("1E15");
    QTest::newRow("1e15 plus a bit") << 1.5e15 << QByteArray("1,5E15");

    // A 16th digit of 9 carries through the fifteen nines before it.
    QTest::newRow("carry through fifteen nines") << 9.999999999999999 << QByteArray("10");
    // The carry passes the separator and leaves only zeros behind it, so both the decimals and the
    // separator disappear.
    QTest::newRow("carry through nines after a separator") << 0.9999999999999999 << QByteArray("1");
    QTest::newRow("negative carry") << -99999.99999999999 << QByteArray("-100000");

    // The exact expansion reads 1.234567890010004997..., but at 18 digits it is
    // 1.23456789001000500: the 16th digit is then a 5 and rounds the 15th up.
    QTest::newRow("16th digit 5 after 18-digit rounding")
        << 1.234567890010005 << QByteArray("1,23456789001001");

    QTest::newRow("scientific, negative exponent") << 1.5e-5 << QByteArray("1,5E-5");
    QTest::newRow("scientific, single digit") << 1e-5 << QByteArray("1E-5");
    QTest::newRow("scientific, negative value") << -2.5e-7 << QByteArray("-2,5E-7");
    QTest::newRow("scientific, large") << 1.23e20 << QByteArray("1,23E20");
    QTest::newRow("scientific, three-digit exponent") << 1e-100 << QByteArray("1E-100");
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << QByteArray("1,79769313486232E308");
    // At 15 digits this reads 2.22507385850720; the last zero is dropped, which leaves 14.
    QTest::newRow("smallest normal")
        << std::numeric_limits<double>::min() << QByteArray("2,2250738585072E-308");
    // A subnormal still shows 15 digits, though this one holds a single significant bit: the
    // digits come from its exact decimal expansion.
    QTest::newRow("smallest subnormal")
        << std::numeric_limits<double>::denorm_min() << QByteArray("4,94065645841247E-324");

    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QByteArray("NAN");
    QTest::newRow("infinity") << kInf << QByteArray("INF");
    QTest::newRow("negative infinity") << -kInf << QByteArray("-INF");
}

void TestNumberText::numberText() {
    QFETCH(double, value);
    QFETCH(QByteArray, expected);
    // The qualification is needed: inside the class the plain name finds the slot, which hides the
    // function under test. The same holds for the other calls below.
    QCOMPARE(bytes(talviren::numberText(value, ",")), expected);
}

// The separator is whatever the regional settings give, written as it is; no thousands
// separator ever appears.
void TestNumberText::numberTextSeparatorPassedThrough_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("point") << 39.875636 << QByteArray(".") << QByteArray("39.875636");
    QTest::newRow("point, scientific") << 1.5e-5 << QByteArray(".") << QByteArray("1.5E-5");
    QTest::newRow("point, small fixed")
        << 0.000295890410960453 << QByteArray(".") << QByteArray("0.000295890410960453");
    // The separator is a string and not one character, so several bytes must pass unchanged. The
    // expected literal is split after \xAB because a hex escape takes in every hex digit that
    // follows, and the 3 would become part of it.
    QTest::newRow("Arabic decimal separator (two bytes)")
        << -1.3668493150685 << QByteArray("\xD9\xAB")
        << QByteArray("-1\xD9\xAB"
                      "3668493150685");
    QTest::newRow("no separator needed")
        << 123456789012345.0 << QByteArray(".") << QByteArray("123456789012345");
}

void TestNumberText::numberTextSeparatorPassedThrough() {
    QFETCH(double, value);
    QFETCH(QByteArray, separator);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes(talviren::numberText(value, view(separator))), expected);
}

// The share is |v| x 100 / (|a| + |b| + |c|); in these rows v is one of the three values.
void TestNumberText::markPercent_data() {
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("expected");

    // With a total of zero the division would give NaN; the result is defined as 100 instead.
    QTest::newRow("three zeros") << 0.0 << 0.0 << 0.0 << 0.0 << 100.0;
    QTest::newRow("negative zeros") << -0.0 << -0.0 << 0.0 << -0.0 << 100.0;
    QTest::newRow("only share") << 5.0 << 5.0 << 0.0 << 0.0 << 100.0;
    QTest::newRow("zero share") << 0.0 << 5.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("quarter") << 1.0 << 1.0 << 2.0 << 1.0 << 25.0;
    // Magnitudes give 1 x 100 / (1 + 2 + 1) = 25. Summing with signs would give a total of 2 and a
    // share of -50.
    QTest::newRow("negative value counts with its magnitude") << -1.0 << 1.0 << 2.0 << -1.0 << 25.0;
    QTest::newRow("all negative") << -2.0 << -1.0 << -2.0 << -1.0 << 50.0;
}

void TestNumberText::markPercent() {
    QFETCH(double, v);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, expected);
    // Comparing the hexadecimal texts demands the same value to the last bit and also tells -0
    // from 0.
    QCOMPARE(exactly(talviren::markPercent(v, a, b, c)), exactly(expected));
}

// At most two decimals, trailing zeros dropped, then a space and the percent sign.
void TestNumberText::percentText_data() {
    QTest::addColumn<double>("p");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("whole") << 27.0 << QByteArray(",") << QByteArray("27 %");
    QTest::newRow("one significant decimal") << 69.4 << QByteArray(",") << QByteArray("69,4 %");
    QTest::newRow("two decimals") << 21.0678 << QByteArray(",") << QByteArray("21,07 %");
    QTest::newRow("three zeros: 100")
        << talviren::markPercent(0, 0, 0, 0) << QByteArray(",") << QByteArray("100 %");
    QTest::newRow("zero") << 0.0 << QByteArray(",") << QByteArray("0 %");
    QTest::newRow("below half a hundredth") << 0.004 << QByteArray(",") << QByteArray("0 %");
    // However small the value, this text stays fixed, where numberText would switch to an
    // exponent.
    QTest::newRow("tiny") << 1e-300 << QByteArray(",") << QByteArray("0 %");
    QTest::newRow("subnormal") << std::numeric_limits<double>::denorm_min() << QByteArray(",")
                               << QByteArray("0 %");
    // A third decimal of 5 rounds up (these doubles are exact or just above the tie).
    QTest::newRow("third decimal 5, exact") << 0.125 << QByteArray(",") << QByteArray("0,13 %");
    QTest::newRow("third decimal 5, exact, whole part")
        << 27.375 << QByteArray(",") << QByteArray("27,38 %");
    QTest::newRow("half a hundredth") << 0.005 << QByteArray(",") << QByteArray("0,01 %");
    QTest::newRow("third decimal 5 carries to a whole")
        << 99.995 << QByteArray(",") << QByteArray("100 %");
    QTest::newRow("third decimal 5, exact, odd eighth")
        << 4.875 << QByteArray(",") << QByteArray("4,88 %");
    // 4.0950001 rounds to 4.10 first and loses its zero afterwards; the zeros must be dropped
    // after rounding, not before.
    QTest::newRow("rounding up drops a trailing zero")
        << 4.0950001 << QByteArray(",") << QByteArray("4,1 %");
    // The double nearest 2.675 lies below it: the third decimal is a 4.
    QTest::newRow("just below a tie") << 2.675 << QByteArray(",") << QByteArray("2,67 %");
    QTest::newRow("carry through nines") << 99.999 << QByteArray(",") << QByteArray("100 %");
    QTest::newRow("point separator") << 25.67 << QByteArray(".") << QByteArray("25.67 %");
    QTest::newRow("point separator, whole") << 37.0 << QByteArray(".") << QByteArray("37 %");
}

void TestNumberText::percentText() {
    QFETCH(double, p);
    QFETCH(QByteArray, separator);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes(talviren::percentText(p, view(separator))), expected);
}

// Accepted text is optional spaces, at most one sign, then digits up to the very end. In the
// invalid rows the value column is only a filler and is not compared.
void TestNumberText::parseInteger_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << QByteArray("170") << true << 170;
    QTest::newRow("zero") << QByteArray("0") << true << 0;
    QTest::newRow("leading zeros") << QByteArray("007") << true << 7;
    QTest::newRow("leading blanks") << QByteArray("  70") << true << 70;
    QTest::newRow("plus sign") << QByteArray("+70") << true << 70;
    QTest::newRow("minus sign") << QByteArray("-70") << true << -70;
    QTest::newRow("minus zero") << QByteArray("-0") << true << 0;
    QTest::newRow("blanks then sign") << QByteArray(" -5") << true << -5;
    QTest::newRow("INT_MAX") << QByteArray("2147483647") << true << std::numeric_limits<int>::max();
    // The magnitude 2147483648 does not fit in an int, so reading it as a positive int and
    // negating afterwards would fail here.
    QTest::newRow("INT_MIN") << QByteArray("-2147483648") << true
                             << std::numeric_limits<int>::min();
    // The limit applies to the value, not to the number of digits.
    QTest::newRow("INT_MAX with leading zeros")
        << QByteArray("0002147483647") << true << std::numeric_limits<int>::max();

    QTest::newRow("one past INT_MAX") << QByteArray("2147483648") << false << 0;
    QTest::newRow("one past INT_MIN") << QByteArray("-2147483649") << false << 0;
    // Too long even for a 64-bit integer, so a range check made only after accumulating into one
    // would come too late.
    QTest::newRow("far past") << QByteArray("99999999999999999999999") << false << 0;
    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("blanks only") << QByteArray("   ") << false << 0;
    QTest::newRow("sign only") << QByteArray("-") << false << 0;
    QTest::newRow("two signs") << QByteArray("+-5") << false << 0;
    QTest::newRow("blank after sign") << QByteArray("- 5") << false << 0;
    QTest::newRow("trailing blank") << QByteArray("70 ") << false << 0;
    QTest::newRow("letters") << QByteArray("abc") << false << 0;
    QTest::newRow("digits then letter") << QByteArray("70kg") << false << 0;
    QTest::newRow("decimal") << QByteArray("70,5") << false << 0;
    // Only the space counts as a leading blank.
    QTest::newRow("tab") << QByteArray("\t70") << false << 0;
    // The explicit length of 3 keeps the bytes after the NUL; without it the array would hold just
    // 7, a valid number. The literal is split so that the second 0 is not read as part of the
    // octal escape.
    QTest::newRow("embedded NUL") << QByteArray("7\0"
                                                "0",
                                                3)
                                  << false << 0;
}

void TestNumberText::parseInteger() {
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::optional<int> parsed = talviren::parseInteger(view(text));
    // Checked before the value, because QCOMPARE leaves the function on a mismatch and an empty
    // optional must not be dereferenced.
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

// Runs the tests without creating an application object, since nothing here needs an event loop.
// The moc output is included after it because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
