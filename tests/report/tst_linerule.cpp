// The report's line rule: where the first printed line of a text box ends.

#include "report/linerule.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTest>

using talviren::firstLine;

namespace {
// Every character one unit wide: widths are character counts.
qreal countWidth(const QString& text) {
    // size() counts UTF-16 code units, so a character stored as a surrogate pair measures two.
    return text.size();
}
} // namespace

class TestLineRule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cases_data();
    void cases();
    void measuresWholePrefixes();
    void realFontCutsAtTheBoxEdge_data();
    void realFontCutsAtTheBoxEdge();
};

// With countWidth a width of 10 means ten code units, so each expected line can be checked by
// counting.
void TestLineRule::cases_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << "" << 10.0 << "";
    QTest::newRow("fits") << "DUPONT" << 10.0 << "DUPONT";
    QTest::newRow("fits exactly") << "ABCDEFGHIJ" << 10.0 << "ABCDEFGHIJ";
    QTest::newRow("fits with trailing blanks") << "  /  /    " << 10.0 << "  /  /    ";
    // "JEAN PIERRE" with its blank takes exactly 12; with "MARIE" it would take 17.
    QTest::newRow("several words: those that fit") << "JEAN PIERRE MARIE" << 12.0 << "JEAN PIERRE";
    QTest::newRow("several words: first only") << "JEAN PIERRE" << 8.0 << "JEAN";
    // The blank a line breaks at is dropped, and only that one.
    QTest::newRow("broken at a blank that fits: it goes") << "DE LA FONTAINE" << 6.0 << "DE LA";
    // "DE LA" alone is 5 wide, but a piece counts together with the blank after it. That makes 6,
    // so the line falls back to "DE".
    QTest::newRow("broken after the first word") << "DE LA FONTAINE" << 5.0 << "DE";
    QTest::newRow("broken at the first of two blanks") << "JEAN  PIERRE" << 7.0 << "JEAN";
    // The text is 14 wide and the limit 13. In the next row one blank fewer makes it fit, and then
    // nothing is removed.
    QTest::newRow("broken at the first of typed trailing blanks")
        << "JEAN PIERRE   " << 13.0 << "JEAN PIERRE";
    QTest::newRow("typed trailing blanks stay when the name fits")
        << "JEAN PIERRE  " << 13.0 << "JEAN PIERRE  ";
    QTest::newRow("leading blanks stay on a broken line") << "  AB CD" << 5.0 << "  AB";
    QTest::newRow("break after a hyphen") << "JEAN-PIERRE" << 8.0 << "JEAN-";
    QTest::newRow("one long word cut") << "ABCDEFGHIJKLMNOP" << 5.0 << "ABCDE";
    QTest::newRow("long first word of several cut") << "ABCDEFGHIJ KL" << 4.0 << "ABCD";
    QTest::newRow("long result cut") << "41,7914285714286" << 8.0 << "41,79142";
    // A leading minus is no place to break. Otherwise the line would be a lone "-" and the number
    // would be lost.
    QTest::newRow("long negative result keeps its digits")
        << "-1,37142857142857" << 8.0 << "-1,37142";
    QTest::newRow("minus after a blank belongs to its number") << "A -123456" << 5.0 << "A";
    // A break after the leading blanks would leave an empty-looking line, so they stay with the
    // word and it is cut after three letters.
    QTest::newRow("leading blanks join the first piece") << "  ABCDEFGH" << 5.0 << "  ABC";
    QTest::newRow("dash between blanks") << "AB - CD EF" << 6.0 << "AB -";
    QTest::newRow("nothing fits") << "ABC" << 0.5 << "";
    QTest::newRow("negative width") << "ABC" << -1.0 << "";
    // Every ordering comparison with NaN is false, so a width test written the other way round
    // would let the whole text through.
    QTest::newRow("not a number") << "ABC" << qQNaN() << "";
    // The width of 10 has room for more, so here the line ends because of the control character,
    // which is not kept.
    QTest::newRow("line feed ends the line") << "AB\nCD" << 10.0 << "AB";
    QTest::newRow("carriage return ends the line") << "AB\r\nCD" << 10.0 << "AB";
    QTest::newRow("no ellipsis, no change") << "ABCDEFGH" << 7.0 << "ABCDEFG";
    // The text is four code units long, and a cut at 3 would split the pair. The cut moves back to
    // 2.
    QTest::newRow("surrogate pair kept whole")
        << QString::fromUtf8("AB\xF0\x9D\x84\x9E") << 3.0 << "AB";
}

void TestLineRule::cases() {
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFETCH(QString, expected);
    QCOMPARE(firstLine(text, width, countWidth), expected);
}

// Widths are asked of whole prefixes (kerning and ligatures count), not summed.
void TestLineRule::measuresWholePrefixes() {
    QStringList asked;
    const auto widthOf = [&asked](const QString& s) {
        asked << s;
        // "AV" is reported narrower than its two letters taken singly, as kerning would make it.
        return s == QStringLiteral("AV") ? 1.5 : qreal(s.size());
    };
    QCOMPARE(firstLine(QStringLiteral("AVX"), 2.0, widthOf), QStringLiteral("AV"));
    // Two single letters would add up to 2.0 and give the same line, so only the record of
    // questions shows that the pair was measured as a whole.
    QVERIFY(asked.contains(QStringLiteral("AV")));
}

void TestLineRule::realFontCutsAtTheBoxEdge_data() {
    QTest::addColumn<QString>("text");
    // None of the three texts offers a place to break, so the width alone decides where the line
    // ends.
    QTest::newRow("digits") << "41,7914285714286";
    QTest::newRow("negative") << "-1,37142857142857";
    QTest::newRow("word") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
}

// With a real font the line is the longest prefix no wider than the box.
void TestLineRule::realFontCutsAtTheBoxEdge() {
    QFETCH(QString, text);
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(12);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    const auto widthOf = [&metrics](const QString& s) { return metrics.horizontalAdvance(s); };
    // Taking a share of the text's own width guarantees a cut whichever font is found.
    const qreal width = widthOf(text) * 0.6;
    const QString line = firstLine(text, width, widthOf);
    QVERIFY(!line.isEmpty());
    QVERIFY(text.startsWith(line));
    QVERIFY(widthOf(line) <= width);
    // Together with the check above this leaves only one possible length: the line fits and one
    // more character does not. The line is shorter than the text, so there is a next character to
    // add.
    QVERIFY(widthOf(text.left(line.size() + 1)) > width);
}

QTEST_MAIN(TestLineRule)
#include "tst_linerule.moc"
