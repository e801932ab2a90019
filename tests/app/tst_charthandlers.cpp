// The main window's chart handlers: the wheel swallowed wherever the pointer is, and each
// press of any button answered with one left click.

#include "app/mainwindow.h"
#include "charts/barchart.h"
#include "charts/barseries.h"
#include "core/regionalsettings.h"
#include "desktop/clickinjector.h"
#include "widgets/flatcombobox.h"

#include "../support/countingclickbackend.h"

#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace talviren;

namespace {

QStringList marks(const BarSeries& series) {
    QStringList texts;
    for (int i = 0; i < series.count(); ++i)
        texts << series.markText(i);
    return texts;
}

} // namespace

class TestChartHandlers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowHandlers() {
        MainWindow window(
            MainWindow::Context{[] { return QDate(2025, 6, 15); }, RegionalSettings::french()});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList before = marks(*window.humeSeries());

        // The wheel is swallowed: nothing changes, the window never sees it.
        struct WheelSpy : QObject {
            int seen = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                seen += e->type() == QEvent::Wheel;
                return false;
            }
        } spy;
        window.installEventFilter(&spy);
        // As the window system delivers it: spontaneous, so an ignored one would go on to
        // the parent.
        const auto turnWheel = [](QWidget* under) {
            const QPointF at(5, 5);
            QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            qApp->notify(under, &wheel);
        };
        QCOMPARE(window.focusWidget(), static_cast<QWidget*>(window.humeChart()));
        for (BarChart* chart : {window.humeChart(), window.watsonChart()})
            turnWheel(chart);
        QCOMPARE(spy.seen, 0);
        QCOMPARE(marks(*window.humeSeries()), before);
        // The wheel goes to the control with the focus: turned over the sex selector while
        // the Hume chart has the focus, it is swallowed by the chart and the sex stays.
        QWidget* sex = window.findChild<QWidget*>(QStringLiteral("sexField"));
        QVERIFY(sex);
        turnWheel(sex);
        QCOMPARE(window.sheet().sexField()->currentIndex(), 0);
        QCOMPARE(spy.seen, 0);

        // Each press of any button asks for one left click; the press that click makes asks
        // for nothing.
        int clicks = 0;
        window.clickInjector().setBackendForTesting(
            std::make_unique<CountingClickBackend>(&clicks));
        QTest::mousePress(window.humeChart(), Qt::RightButton, {}, QPoint(50, 100));
        QCOMPARE(clicks, 1);
        QTest::mousePress(window.humeChart(), Qt::LeftButton, {},
                          QPoint(50, 100)); // the injected one
        QCOMPARE(clicks, 1);
        QTest::mouseRelease(window.humeChart(), Qt::LeftButton, {}, QPoint(50, 100));
        QTest::mousePress(window.watsonChart(), Qt::MiddleButton, {}, QPoint(150, 100));
        QCOMPARE(clicks, 2);
        QCOMPARE(marks(*window.humeSeries()), before);
        QCOMPARE(window.focusWidget(), static_cast<QWidget*>(window.humeChart()));
    }
};

QTEST_MAIN(TestChartHandlers)
#include "tst_charthandlers.moc"
