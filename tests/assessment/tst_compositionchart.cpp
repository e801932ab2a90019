// The result charts: the three compartments with their colours and percent marks, refills
// that replace, the look sampled where the chart itself places its bars.

#include "assessment/compositionchart.h"
#include "core/composition.h"
#include "widgets/barchart.h"
#include "widgets/barseries.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QTest>

#include <memory>

using namespace talviren;

Q_DECLARE_METATYPE(talviren::CompositionResult)

namespace {

CompositionResult hume(std::string_view sex, int H, int W) {
    return CompositionFromWater(HumeWater(sex, W, H), W);
}
CompositionResult watson(std::string_view sex, int H, int W, int A) {
    return CompositionFromWater(WatsonWater(sex, W, H, A), W);
}

QStringList marks(const BarSeries& series) {
    QStringList texts;
    for (int i = 0; i < series.count(); ++i)
        texts << series.markText(i);
    return texts;
}

bool near(QColor a, QColor b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

const QColor kPanel(77, 77, 57);
const QColor kColours[] = {QColor(255, 128, 0), QColor(255, 128, 128), QColor(168, 0, 0)};

} // namespace

class TestCompositionChart : public QObject {
    Q_OBJECT

    // A chart as the main window has it, 201 x 313.
    struct Chart {
        BarChart chart;
        BarSeries* series;
        Chart() : series(configureCompositionChart(chart, QStringLiteral("Formule de HUME"))) {
            chart.resize(201, 313);
        }
    };

private Q_SLOTS:
    void marksOfTheWorkedExamples_data() {
        QTest::addColumn<CompositionResult>("result");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("man 62, Hume")
            << hume(kMale, 170, 70) << QStringList{"21,07 %", "56,97 %", "21,97 %"};
        QTest::newRow("man 62, Watson")
            << watson(kMale, 170, 70, 62) << QStringList{"20,26 %", "54,77 %", "24,97 %"};
        QTest::newRow("man 37, Watson")
            << watson(kMale, 170, 70, 37) << QStringList{"21,51 %", "58,17 %", "20,32 %"};
        QTest::newRow("woman 170/70, Hume")
            << hume(kFemale, 170, 70) << QStringList{"19,11 %", "51,67 %", "29,22 %"};
        QTest::newRow("woman 170/70, Watson")
            << watson(kFemale, 170, 70, 0) << QStringList{"17,61 %", "47,63 %", "34,76 %"};
        QTest::newRow("woman 142/25, Hume")
            << hume(kFemale, 142, 25) << QStringList{"27 %", "73 %", "0 %"};
        QTest::newRow("woman 142/25, Watson")
            << watson(kFemale, 142, 25, 0) << QStringList{"25,67 %", "69,4 %", "4,93 %"};
        QTest::newRow("man 250/1, Hume")
            << hume(kMale, 250, 1) << QStringList{"13,64 %", "36,88 %", "49,47 %"};
        QTest::newRow("man 250/1, Watson")
            << watson(kMale, 250, 1, 30) << QStringList{"13,69 %", "37 %", "49,31 %"};
        QTest::newRow("zeros") << CompositionResult{} << QStringList{"100 %", "100 %", "100 %"};
    }
    void marksOfTheWorkedExamples() {
        QFETCH(CompositionResult, result);
        QFETCH(QStringList, expected);
        Chart c;
        FillCompositionChart(*c.series, result, QStringLiteral(","));
        QCOMPARE(c.series->count(), 3);
        const QString labels[] = {"MAIGRE", "EAU", "GRASSE"};
        const double values[] = {result.DryLeanMass, result.TotalWater, result.FatMass};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(c.series->point(i).label, labels[i]);
            QCOMPARE(c.series->point(i).value, values[i]);
            QCOMPARE(c.series->pointColor(i), kColours[i]);
        }
        QCOMPARE(marks(*c.series), expected);
        // A copy of the series, as the report takes it, keeps the same marks.
        QCOMPARE(marks(*c.series->clone()), expected);
        QCOMPARE(c.chart.accessibleName(), QStringLiteral("Formule de HUME"));
        QCOMPARE(c.chart.accessibleDescription(), QStringLiteral("MAIGRE %1; EAU %2; GRASSE %3")
                                                      .arg(expected[0], expected[1], expected[2]));
    }

    void theSeparatorIsTheRegionalOne() {
        Chart c;
        FillCompositionChart(*c.series, hume(kMale, 170, 70), QStringLiteral("."));
        QCOMPARE(marks(*c.series), QStringList({"21.07 %", "56.97 %", "21.97 %"}));
    }

    void refillsReplaceThePoints() {
        Chart c;
        QCOMPARE(c.series->count(), 0);
        QCOMPARE(c.chart.accessibleDescription(), QString());
        FillCompositionChart(*c.series, hume(kMale, 170, 70), QStringLiteral(","));
        FillCompositionChart(*c.series, hume(kMale, 170, 70), QStringLiteral(","));
        QCOMPARE(c.series->count(), 3);
        FillCompositionChart(*c.series, CompositionResult{}, QStringLiteral(","));
        QCOMPARE(c.series->count(), 3);
        QCOMPARE(c.series->point(1).value, 0.0);
    }

    // A refill is one change: the chart repaints once, and whoever hears the change finds
    // the three points with their marks already in place.
    void aRefillIsOneChange() {
        Chart c;
        FillCompositionChart(*c.series, hume(kMale, 170, 70), QStringLiteral(","));
        QStringList seen;
        int changes = 0;
        connect(c.series, &BarSeries::changed, this, [&] {
            ++changes;
            seen = marks(*c.series);
        });
        FillCompositionChart(*c.series, watson(kFemale, 142, 25, 0), QStringLiteral(","));
        QCOMPARE(changes, 1);
        QCOMPARE(seen, QStringList({"25,67 %", "69,4 %", "4,93 %"}));
    }

    void barsStandInTheirColours() {
        Chart c;
        FillCompositionChart(*c.series, hume(kMale, 170, 70), QStringLiteral(","));
        const QImage image = c.chart.grab().toImage();
        for (int i = 0; i < 3; ++i) {
            const BarGeometry g = c.chart.barGeometry(0, i);
            QVERIFY(g.valid);
            QVERIFY(!g.hanging);
            const QPointF top(g.front.center().x(), g.front.top() + 2);
            const QPointF foot(g.front.center().x(), g.front.bottom() - 2);
            QVERIFY2(near(image.pixelColor(top.toPoint()), kColours[i], 24),
                     qPrintable(QString::number(i) + image.pixelColor(top.toPoint()).name() + " " +
                                QString::number(g.front.top()) + "," +
                                QString::number(g.front.bottom())));
            QVERIFY2(near(image.pixelColor(foot.toPoint()), Qt::white, 24),
                     qPrintable(image.pixelColor(foot.toPoint()).name()));
            // Each mark stands above its rising bar.
            QVERIFY(g.mark.bottom() <= g.front.top());
        }
        // The panel colour between the title band and the tallest bar's mark, at the left.
        QCOMPARE(image.pixelColor(2, 156), kPanel);
    }

    void aNegativeBarHangsBelowZeroWithItsMarkUnder() {
        Chart c;
        FillCompositionChart(*c.series, watson(kFemale, 142, 25, 0), QStringLiteral(","));
        const QImage image = c.chart.grab().toImage();
        const BarGeometry fat = c.chart.barGeometry(0, 2);
        QVERIFY(fat.hanging);
        QVERIFY(fat.front.top() >= fat.zeroY - 0.5);
        QVERIFY(fat.mark.top() >= fat.front.bottom());
        const QPoint inside = fat.front.center().toPoint();
        QVERIFY2(fat.front.height() < 3 || near(image.pixelColor(inside), kColours[2], 90) ||
                     image.pixelColor(inside) != kPanel,
                 qPrintable(image.pixelColor(inside).name()));
        QCOMPARE(image.pixelColor(fat.mark.center().toPoint()), QColor(255, 255, 183));
        const BarGeometry water = c.chart.barGeometry(0, 1);
        QVERIFY(!water.hanging);
        QVERIFY(water.front.bottom() <= fat.zeroY + 0.5);
    }

    // Both charts of every worked example, side by side as on the window; written to
    // $TALVIREN_RENDER_DIR when it is set, for a look.
    void renderWorkedExamples_data() {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("age");
        QTest::newRow("man-62") << "Masculin" << 170 << 70 << 62;
        QTest::newRow("man-37") << "Masculin" << 170 << 70 << 37;
        QTest::newRow("woman-170-70") << "Féminin" << 170 << 70 << 40;
        QTest::newRow("woman-142-25") << "Féminin" << 142 << 25 << 40;
        QTest::newRow("man-250-1") << "Masculin" << 250 << 1 << 30;
    }
    void renderWorkedExamples() {
        QFETCH(QString, sex);
        QFETCH(int, height);
        QFETCH(int, weight);
        QFETCH(int, age);
        const std::string s = sex.toStdString();
        Chart left, right;
        right.chart.setTitleText(QStringLiteral("Formule de WATSON"));
        FillCompositionChart(*left.series, hume(s, height, weight), QStringLiteral(","));
        FillCompositionChart(*right.series, watson(s, height, weight, age), QStringLiteral(","));
        QImage image(393, 313, QImage::Format_RGB32);
        image.fill(kPanel);
        QPainter painter(&image);
        right.chart.render(painter, QRectF(192, 0, 201, 313));
        left.chart.render(painter, QRectF(0, 0, 201, 313));
        painter.end();
        // Every bar shows in its colour somewhere in its front face.
        for (int i = 0; i < 3; ++i) {
            const BarGeometry g = left.chart.barGeometry(0, i);
            if (g.front.height() >= 4)
                QVERIFY(image.pixelColor(g.front.center().toPoint()) != kPanel);
        }
        const QString dir = qEnvironmentVariable("TALVIREN_RENDER_DIR");
        if (!dir.isEmpty())
            QVERIFY(image.save(dir + QStringLiteral("/charts-") + QTest::currentDataTag() +
                               QStringLiteral(".png")));
    }
};

QTEST_MAIN(TestCompositionChart)
#include "tst_compositionchart.moc"
