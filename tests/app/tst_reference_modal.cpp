// The reference windows over the main window: "Formules" and "A propos" show them modally,
// the main window takes no input while one is open, and a right click anywhere on it
// closes it and gives input back to the main window.

#include "app/mainwindow.h"
#include "app/startup.h"
#include "assessment/patientsheet.h"
#include "reference/aboutwindow.h"
#include "reference/formulawindow.h"
#include "widgets/flatedit.h"
#include "widgets/linklabel.h"
#include "widgets/textfader.h"

#include "../support/windowclicks.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTimer>

using namespace talviren;

namespace {

// The middle of the "Nouveau" button, in the main window.
const QPoint kNouveau(427, 144);

bool resultsShown(const MainWindow& window) {
    return !window.sheet().humeWaterField()->text().isEmpty();
}

} // namespace

class TestReferenceModal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareApplication(*qApp); }

    void rightClickGivesInputBack_data();
    void rightClickGivesInputBack();
    void theAboutWindowShowsTheCredits();
    void everyQualificationFitsOnOneLine();
};

void TestReferenceModal::rightClickGivesInputBack_data() {
    QTest::addColumn<bool>("about");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("Formules: formula") << false << QPoint(60, 152);
    QTest::newRow("Formules: background") << false << QPoint(10, 470);
    QTest::newRow("Formules: logo") << false << QPoint(360, 40);
    QTest::newRow("A propos: fading line") << true << QPoint(40, 165);
    QTest::newRow("A propos: e-mail link") << true << QPoint(150, 212);
    QTest::newRow("A propos: header band") << true << QPoint(10, 30);
}

void TestReferenceModal::rightClickGivesInputBack() {
    QFETCH(bool, about);
    QFETCH(QPoint, at);
    ProgramObjects objects;
    MainWindow* mainWindow = &objects.mainWindow();
    AboutWindow* aboutWindow = &objects.aboutWindow();
    FormulaWindow* formulaWindow = &objects.formulaWindow();
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
    QTRY_VERIFY(resultsShown(*mainWindow)); // the worked example
    ReferenceWindow* window = about ? static_cast<ReferenceWindow*>(aboutWindow)
                                    : static_cast<ReferenceWindow*>(formulaWindow);
    bool wasModal = false;
    bool mainTookInput = true;
    QTimer::singleShot(100, [&] {
        wasModal = QApplication::activeModalWidget() == window && window->isVisible();
        // "Nouveau" on the main window does nothing while the reference window is open.
        clickThroughWindow(mainWindow, Qt::LeftButton, kNouveau);
        QCoreApplication::processEvents();
        mainTookInput = !resultsShown(*mainWindow);
        clickThroughWindow(window, Qt::RightButton, at);
    });
    if (about)
        mainWindow->showAbout();
    else
        mainWindow->showFormulas();
    QVERIFY(wasModal);
    QVERIFY(!mainTookInput);
    QVERIFY(!window->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Input is back: "Nouveau" empties the sheet.
    clickThroughWindow(mainWindow, Qt::LeftButton, kNouveau);
    QTRY_VERIFY(!resultsShown(*mainWindow));
}

void TestReferenceModal::theAboutWindowShowsTheCredits() {
    ProgramObjects objects;
    MainWindow* mainWindow = &objects.mainWindow();
    AboutWindow* aboutWindow = &objects.aboutWindow();
    aboutWindow->ensureBuilt();
    // The same e-mail address as the main window's footer, and the qualifications.
    QCOMPARE(aboutWindow->emailLink()->caption(), mainWindow->emailLink()->caption());
    QCOMPARE(aboutWindow->emailLink()->url(), mainWindow->emailLink()->url());
    QVERIFY(aboutWindow->emailLink()->url().endsWith(QLatin1String("@example.org")));
    QVERIFY(aboutWindow->webLink()->urlToOpen().host().endsWith(QLatin1String("example.org")));
    QCOMPARE(aboutWindow->qualificationsFader()->lines().size(), 9);
    QVERIFY(aboutWindow->qualificationsFader()->isActive());
}

// Each qualification fits on one line of the fading line's rectangle, measured with the
// fader's own font: it neither wraps nor loses its descenders at the bottom edge.
void TestReferenceModal::everyQualificationFitsOnOneLine() {
    ProgramObjects objects;
    const TextFader* fader = objects.aboutWindow().qualificationsFader();
    QCOMPARE(fader->size(), QSize(349, 25));
    QCOMPARE(fader->font().pixelSize(), 13);
    const QFontMetricsF metrics(fader->font());
    QVERIFY(metrics.height() <= fader->height());
    const QStringList lines = fader->lines();
    QCOMPARE(lines.size(), 9);
    for (const QString& line : lines) {
        const qreal width = metrics.horizontalAdvance(line);
        const QRectF block = metrics.boundingRect(
            QRectF(fader->rect()), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, line);
        QVERIFY2(width <= fader->width(),
                 qPrintable(QStringLiteral("%1 px: %2").arg(width).arg(line)));
        QVERIFY2(block.height() <= metrics.height(), qPrintable(line));
    }
}

QTEST_MAIN(TestReferenceModal)
#include "tst_reference_modal.moc"
