// The two type faces: each font names the one installed family its list ends on, and
// draws with the very face, size and weight that the whole family list gives.

#include "desktop/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

#include <algorithm>

using namespace talviren;

// Each row pairs a ready-made font with a family list; the test builds a second font from that
// list and compares what Qt resolves for both, then checks which families the first one names.
// Expected values come from the fonts installed where it runs.
class TestFonts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameFaceAsTheWholeList_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QStringList>("families");
        // Content and order both count: with none of these installed, the font must carry this
        // exact list.
        const QStringList arial{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
        const QStringList sansSerif{QStringLiteral("MS Sans Serif"),
                                    QStringLiteral("Microsoft Sans Serif"),
                                    QStringLiteral("Liberation Sans")};
        QTest::newRow("Arial 11") << arialFont(11) << arial;
        QTest::newRow("Arial 11 bold") << arialFont(11, true) << arial;
        QTest::newRow("Arial 19") << arialFont(19) << arial;
        QTest::newRow("MS Sans Serif 11") << sansSerifFont(11) << sansSerif;
        QTest::newRow("MS Sans Serif 11 bold") << sansSerifFont(11, true) << sansSerif;
    }

    void sameFaceAsTheWholeList() {
        QFETCH(QFont, font);
        QFETCH(QStringList, families);
        QFont listed;
        listed.setFamilies(families);
        // Size, weight and hinting are copied so that only the families differ; hinting alone can
        // alter text widths.
        listed.setPixelSize(font.pixelSize());
        listed.setBold(font.bold());
        listed.setHintingPreference(font.hintingPreference());

        // QFontInfo describes the face Qt matched, not the one requested, so a single name and a
        // list can compare equal.
        const QFontInfo resolved(font);
        const QFontInfo expected(listed);
        QCOMPARE(resolved.family(), expected.family());
        QCOMPARE(resolved.styleName(), expected.styleName());
        QCOMPARE(resolved.pixelSize(), expected.pixelSize());
        QCOMPARE(resolved.bold(), expected.bold());
        const QString text = QStringLiteral("Logiciel développé par le Docteur VARLANDE 54,62 %");
        QCOMPARE(QFontMetricsF(font).horizontalAdvance(text),
                 QFontMetricsF(listed).horizontalAdvance(text));

        // One family, and an installed one, whenever the list holds one.
        const QStringList installed = QFontDatabase::families();
        const bool any = std::any_of(families.begin(), families.end(), [&](const QString& f) {
            return installed.contains(f, Qt::CaseInsensitive);
        });
        // With only Liberation Sans installed, the MS Sans Serif rows must name just that, their
        // third entry.
        if (any) {
            QCOMPARE(font.families().size(), 1);
            QVERIFY(installed.contains(font.families().first(), Qt::CaseInsensitive));
            // Case-sensitive, unlike the installed check: the font keeps the list's spelling.
            QVERIFY(families.contains(font.families().first()));
        } else {
            QCOMPARE(font.families(), families);
        }
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
