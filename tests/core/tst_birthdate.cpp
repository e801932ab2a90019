// Reading the birth date by the regional short-date conventions, the date separator of a
// short-date pattern, and the Gregorian leap years.

#include "core/birthdate.h"

#include <QtTest>

using namespace talviren;

namespace {

// Lends the bytes of a QByteArray to the functions under test without a copy. The view does not
// keep the buffer alive, so the tests pass named arrays that last until the call's result has been
// checked. The length is passed along, so nothing depends on a terminating zero.
std::string_view view(const QByteArray& b) {
    return std::string_view(b.constData(), static_cast<std::size_t>(b.size()));
}

const QByteArray kFrench = "dd/MM/yyyy";

} // namespace

// QtTest pairs the slots by name: a slot ending in _data fills a table, and the slot with the same
// name less that ending runs once for each row. Renaming one of a pair without the other cuts the
// test off from its rows.
class TestBirthDate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readDateAccepts_data();
    void readDateAccepts();
    void readDateRejects_data();
    void readDateRejects();
    void dateSeparatorOf_data();
    void dateSeparatorOf();
    void leapYears_data();
    void leapYears();
};

// The first four columns are the input and the last three the expected date. Values must be
// streamed in column order, and the date is expected as year, month, day whatever the order in the
// text: "03/05/1963" ends in 1963, 5, 3.
void TestBirthDate::readDateAccepts_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<int>("currentYear");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");

    // Typed as QByteArray because a bare literal streamed into a row becomes a QString, which
    // would not match the column's type.
    const QByteArray slash = "/";
    QTest::newRow("default sheet")
        << QByteArray("03/05/1963") << kFrench << slash << 2025 << 1963 << 5 << 3;
    QTest::newRow("single-digit day and month")
        << QByteArray("3/5/1963") << kFrench << slash << 2025 << 1963 << 5 << 3;
    QTest::newRow("blanks before the numbers")
        << QByteArray(" 3/ 5/1963") << kFrench << slash << 2025 << 1963 << 5 << 3;
    QTest::newRow("blanks before the separators")
        << QByteArray("03 /05  /1963") << kFrench << slash << 2025 << 1963 << 5 << 3;
    QTest::newRow("trailing blanks")
        << QByteArray("03/05/1963   ") << kFrench << slash << 2025 << 1963 << 5 << 3;
    // One separator may follow the third number; readDateRejects_data() holds the case of two.
    QTest::newRow("one trailing separator")
        << QByteArray("03/05/1963/") << kFrench << slash << 2025 << 1963 << 5 << 3;
    QTest::newRow("trailing separator and blanks")
        << QByteArray("03/05/1963 /  ") << kFrench << slash << 2025 << 1963 << 5 << 3;
    // Only the two written digits count, so 19 goes through the hundred-year window, which in 2025
    // runs from 1975 to 2074, and gives 2019.
    QTest::newRow("year places partly blank: 2019")
        << QByteArray("12/05/19  ") << kFrench << slash << 2025 << 2019 << 5 << 12;
    // 1963 lies before the window's start in 1975, so 63 can only be 2063. A birth year in the
    // 1960s has to be written in full.
    QTest::newRow("two-digit year 63 in 2025: 2063")
        << QByteArray("03/05/63  ") << kFrench << slash << 2025 << 2063 << 5 << 3;
    // Five digits are fine as long as the value stays within 9999; the number of digits alone is
    // no reason to refuse.
    QTest::newRow("leading zeros on a long year")
        << QByteArray("03/05/01963") << kFrench << slash << 2025 << 1963 << 5 << 3;

    // The hundred-year window starts 50 years before the current year.
    QTest::newRow("window start: 75 in 2025")
        << QByteArray("01/01/75") << kFrench << slash << 2025 << 1975 << 1 << 1;
    // The window's last year is 1975 + 99 = 2074; one more, 75, wraps back to 1975.
    QTest::newRow("window end: 74 in 2025")
        << QByteArray("01/01/74") << kFrench << slash << 2025 << 2074 << 1 << 1;
    // A single digit goes through the window as well: 1905 is too early, so 5 gives 2005.
    QTest::newRow("one-digit year")
        << QByteArray("01/01/5") << kFrench << slash << 2025 << 2005 << 1 << 1;
    // Zero is a valid two-digit year because the window turns it into 2000; written with three or
    // four digits it is refused.
    QTest::newRow("year 00 in 2025")
        << QByteArray("01/01/00") << kFrench << slash << 2025 << 2000 << 1 << 1;
    QTest::newRow("window start: 50 in 2000")
        << QByteArray("01/01/50") << kFrench << slash << 2000 << 1950 << 1 << 1;
    QTest::newRow("window end: 49 in 2000")
        << QByteArray("01/01/49") << kFrench << slash << 2000 << 2049 << 1 << 1;
    // In 2099 the window runs from 2049 to 2148. 2048 is one year too early, so 48 moves on to the
    // next century.
    QTest::newRow("window across a century: 48 in 2099")
        << QByteArray("01/01/48") << kFrench << slash << 2099 << 2148 << 1 << 1;
    // With three digits the window no longer applies, even though the value is below 100. What
    // decides is how many digits were written, not the size of the number.
    QTest::newRow("three-digit year as written")
        << QByteArray("01/01/063") << kFrench << slash << 2025 << 63 << 1 << 1;

    QTest::newRow("29 February 2024")
        << QByteArray("29/02/2024") << kFrench << slash << 2025 << 2024 << 2 << 29;
    QTest::newRow("29 February 2000")
        << QByteArray("29/02/2000") << kFrench << slash << 2025 << 2000 << 2 << 29;
    QTest::newRow("31 December") << QByteArray("31/12/1963") << kFrench << slash << 2025 << 1963
                                 << 12 << 31;
    // Together with the next row this fixes the accepted years as 1 to 9999, both ends included.
    QTest::newRow("first day of year 1")
        << QByteArray("01/01/0001") << kFrench << slash << 2025 << 1 << 1 << 1;
    QTest::newRow("last day of year 9999")
        << QByteArray("31/12/9999") << kFrench << slash << 2025 << 9999 << 12 << 31;

    // The order comes from the first of d, m, y in the pattern, in either case.
    QTest::newRow("month first") << QByteArray("5/3/1963") << QByteArray("M/d/yyyy") << slash
                                 << 2025 << 1963 << 5 << 3;
    // 31 cannot be a month, so this row passes only if the pattern really puts the month first.
    QTest::newRow("month first, 31st") << QByteArray("12/31/1963") << QByteArray("MM/dd/yyyy")
                                       << slash << 2025 << 1963 << 12 << 31;
    QTest::newRow("year first with '-'") << QByteArray("1963-05-03") << QByteArray("yyyy-MM-dd")
                                         << QByteArray("-") << 2025 << 1963 << 5 << 3;
    // The window follows the year to whichever place the pattern gives it.
    QTest::newRow("year first, two-digit year") << QByteArray("63-05-03") << QByteArray("yy-MM-dd")
                                                << QByteArray("-") << 2025 << 2063 << 5 << 3;
    QTest::newRow("upper-case day letter") << QByteArray("03.05.1963") << QByteArray("DD.MM.YYYY")
                                           << QByteArray(".") << 2025 << 1963 << 5 << 3;
    QTest::newRow("pattern without letters reads day first")
        << QByteArray("03/05/1963") << QByteArray("//") << slash << 2025 << 1963 << 5 << 3;
    // The literal is split after each separator because a hexadecimal escape takes in all hex
    // digits that follow it: "\xB7" directly before "05" would be read as one longer escape.
    QTest::newRow("multi-byte separator") << QByteArray("03\xC2\xB7"
                                                        "05\xC2\xB7"
                                                        "1963")
                                          << QByteArray("dd\xC2\xB7MM\xC2\xB7yyyy")
                                          << QByteArray("\xC2\xB7") << 2025 << 1963 << 5 << 3;
    // Here the blank is part of the separator itself and has to be matched with the dot.
    QTest::newRow("multi-character separator")
        << QByteArray("03. 05. 1963") << QByteArray("dd. MM. yyyy") << QByteArray(". ") << 2025
        << 1963 << 5 << 3;
}

void TestBirthDate::readDateAccepts() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, separator);
    QFETCH(int, currentYear);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);

    const auto date = readDate(view(text), view(pattern), view(separator), currentYear);
    // QVERIFY leaves the test on failure, so an empty result is never dereferenced below.
    QVERIFY(date);
    QCOMPARE(date->year, year);
    QCOMPARE(date->month, month);
    QCOMPARE(date->day, day);
}

// There is no column for the current year, as readDateRejects() uses 2025 for all rows.
void TestBirthDate::readDateRejects_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("separator");

    const QByteArray slash = "/";
    QTest::newRow("empty mask") << QByteArray("  /  /    ") << kFrench << slash;
    QTest::newRow("empty text") << QByteArray("") << kFrench << slash;
    // The blanks after the last separator count as trailing blanks, not as a year of 0.
    QTest::newRow("year places blank") << QByteArray("03/05/    ") << kFrench << slash;
    QTest::newRow("day places blank") << QByteArray("  /05/1963") << kFrench << slash;
    QTest::newRow("31 February") << QByteArray("31/02/1990") << kFrench << slash;
    QTest::newRow("30 February") << QByteArray("30/02/2000") << kFrench << slash;
    QTest::newRow("29 February 2023") << QByteArray("29/02/2023") << kFrench << slash;
    // 1900 divides by 100 but not by 400, so its February ends on the 28th; 2000 divides by 400
    // and has a 29th.
    QTest::newRow("29 February 1900") << QByteArray("29/02/1900") << kFrench << slash;
    QTest::newRow("31 April") << QByteArray("31/04/1990") << kFrench << slash;
    QTest::newRow("month 13") << QByteArray("01/13/1990") << kFrench << slash;
    QTest::newRow("month 0") << QByteArray("01/00/1990") << kFrench << slash;
    QTest::newRow("day 0") << QByteArray("00/05/1990") << kFrench << slash;
    QTest::newRow("day 32") << QByteArray("32/01/1990") << kFrench << slash;
    // Four digits bypass the two-digit window, so the value stays 0, below the first accepted
    // year.
    QTest::newRow("year 0") << QByteArray("01/01/0000") << kFrench << slash;
    QTest::newRow("year 000") << QByteArray("01/01/000") << kFrench << slash;
    QTest::newRow("year 10000") << QByteArray("01/01/10000") << kFrench << slash;
    // Twenty nines exceed even an unsigned 64-bit integer. The number must be refused and not wrap
    // round to something that passes as a day.
    QTest::newRow("huge day") << QByteArray("99999999999999999999/05/1963") << kFrench << slash;
    QTest::newRow("two numbers only") << QByteArray("03/05") << kFrench << slash;
    QTest::newRow("two numbers and a separator") << QByteArray("03/05/") << kFrench << slash;
    QTest::newRow("text after the date") << QByteArray("03/05/1963 12:00") << kFrench << slash;
    QTest::newRow("letter after the date") << QByteArray("03/05/1963a") << kFrench << slash;
    QTest::newRow("two trailing separators") << QByteArray("03/05/1963//") << kFrench << slash;
    QTest::newRow("four numbers") << QByteArray("03/05/1963/1") << kFrench << slash;
    QTest::newRow("leading separator") << QByteArray("/03/05/1963") << kFrench << slash;
    // A blank ends the number. Otherwise this would pass as the year 1963, or as 19 with the rest
    // ignored.
    QTest::newRow("blank inside a number") << QByteArray("03/05/19 63") << kFrench << slash;
    QTest::newRow("other separator") << QByteArray("03-05-1963") << kFrench << slash;
    QTest::newRow("mixed separators") << QByteArray("03/05-1963") << kFrench << slash;
    QTest::newRow("sign") << QByteArray("+3/05/1963") << kFrench << slash;
    QTest::newRow("tab is no blank") << QByteArray("\t03/05/1963") << kFrench << slash;
    // Split for the same reason as the multi-byte separator above: the digits "03" would join the
    // escape "\xA0".
    QTest::newRow("no-break space is no blank") << QByteArray("\xC2\xA0"
                                                              "03/05/1963")
                                                << kFrench << slash;
    QTest::newRow("month first: day 31 in month place")
        << QByteArray("31/12/1963") << QByteArray("MM/dd/yyyy") << slash;
    // Read year first, 03 becomes 2003 and 05 the month, which leaves 1963 as an impossible day.
    QTest::newRow("year first: year read as day")
        << QByteArray("03-05-1963") << QByteArray("yyyy-MM-dd") << QByteArray("-");
    // The first byte of a two-byte separator is not enough; the whole sequence has to match.
    QTest::newRow("half of a multi-byte separator")
        << QByteArray("03\xC2"
                      "05\xC2"
                      "1963")
        << QByteArray("dd\xC2\xB7MM\xC2\xB7yyyy") << QByteArray("\xC2\xB7");
    // The digits are not divided up by the lengths in the pattern, so without a separator there is
    // no date.
    QTest::newRow("empty separator") << QByteArray("03051963") << kFrench << QByteArray("");
}

void TestBirthDate::readDateRejects() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, separator);
    QVERIFY(!readDate(view(text), view(pattern), view(separator), 2025));
}

void TestBirthDate::dateSeparatorOf_data() {
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("separator");

    QTest::newRow("French") << QByteArray("dd/MM/yyyy") << QByteArray("/");
    QTest::newRow("ISO") << QByteArray("yyyy-MM-dd") << QByteArray("-");
    QTest::newRow("German") << QByteArray("dd.MM.yy") << QByteArray(".");
    // Blanks are passed over in the search, so the dot is found and not the blank before it.
    QTest::newRow("blank before the separator") << QByteArray("d .M .yyyy") << QByteArray(".");
    // A pattern with nothing but blanks between its letters falls back to the slash, as the empty
    // pattern does.
    QTest::newRow("blanks only: slash") << QByteArray("dd MM yyyy") << QByteArray("/");
    QTest::newRow("empty: slash") << QByteArray("") << QByteArray("/");
    QTest::newRow("two-byte separator")
        << QByteArray("dd\xC2\xB7MM\xC2\xB7yyyy") << QByteArray("\xC2\xB7");
    // Only the first separator counts, and it comes back with all three bytes; the different one
    // after the month is ignored. The final "d" stands apart because it is a hex digit and would
    // extend the escape.
    QTest::newRow("three-byte separator") << QByteArray("yyyy\xE5\xB9\xB4M\xE6\x9C\x88"
                                                        "d")
                                          << QByteArray("\xE5\xB9\xB4");
    QTest::newRow("lone continuation byte") << QByteArray("dd\x80MM") << QByteArray("\x80");
    // The lead byte \xE5 announces three bytes but only two are left. The result stops at the end
    // of the pattern and does not reach past it.
    QTest::newRow("truncated sequence at the end")
        << QByteArray("dd\xE5\xB9") << QByteArray("\xE5\xB9");
}

void TestBirthDate::dateSeparatorOf() {
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, separator);
    // The namespace is needed here: inside the class the plain name finds the test slot, which
    // hides the function under test.
    const std::string_view got = talviren::dateSeparatorOf(view(pattern));
    QCOMPARE(QByteArray(got.data(), static_cast<qsizetype>(got.size())), separator);
}

void TestBirthDate::leapYears_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("leap");
    QTest::newRow("2024") << 2024 << true;
    QTest::newRow("2023") << 2023 << false;
    // The century years check the 400 rule: 1900 and 2100 divide by 100 only, while 1600 and 2000
    // divide by 400 and are leap years.
    QTest::newRow("1900") << 1900 << false;
    QTest::newRow("2000") << 2000 << true;
    QTest::newRow("2100") << 2100 << false;
    QTest::newRow("1600") << 1600 << true;
    QTest::newRow("4") << 4 << true;
    QTest::newRow("1") << 1 << false;
}

void TestBirthDate::leapYears() {
    QFETCH(int, year);
    QFETCH(bool, leap);
    QCOMPARE(isLeapYear(year), leap);
}

// Runs without an application object, which these plain text and number functions do not need.
QTEST_APPLESS_MAIN(TestBirthDate)
#include "tst_birthdate.moc"
