// Start-up: the long-lived objects and their one owner, the reference windows owned by the
// main window, the application's French texts, and a failing first calculation that still
// opens the window.

#include "app/mainwindow.h"
#include "app/startup.h"
#include "assessment/patientsheet.h"
#include "charts/barseries.h"
#include "desktop/failure.h"
#include "desktop/fonts.h"
#include "reference/aboutwindow.h"
#include "reference/formulawindow.h"
#include "report/report.h"
#include "widgets/flatedit.h"
#include "widgets/flatmaskedit.h"
#include "widgets/textfader.h"

#include "../support/modalwatcher.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>
#include <utility>

using namespace talviren;

namespace {

// Calls a function each time its widget receives one type of event.
class EventSpy : public QObject {
public:
    EventSpy(QWidget* widget, QEvent::Type type, std::function<void()> seen)
        : widget_(widget), type_(type), seen_(std::move(seen)) {
        widget_->installEventFilter(this);
    }
    ~EventSpy() override { widget_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == type_)
            seen_();
        return false;
    }

private:
    QWidget* widget_;
    QEvent::Type type_;
    std::function<void()> seen_;
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareApplication(*qApp); }

    void fourObjectsInOrder() {
        QPointer<MainWindow> mainWindow;
        QPointer<AboutWindow> aboutWindow;
        QPointer<FormulaWindow> formulaWindow;
        QPointer<Report> report;
        {
            ProgramObjects objects;
            mainWindow = &objects.mainWindow();
            aboutWindow = &objects.aboutWindow();
            formulaWindow = &objects.formulaWindow();
            report = &objects.report();
            // Created, the sheet's start values completed, nothing shown or calculated yet.
            QVERIFY(!mainWindow->isVisible());
            QVERIFY(!aboutWindow->isVisible());
            QVERIFY(!formulaWindow->isVisible());
            QCOMPARE(mainWindow->sheet().birthDateField()->value(), QStringLiteral("03/05/1963"));
            QVERIFY(mainWindow->sheet().humeWaterField()->text().isEmpty());
            QCOMPARE(mainWindow->humeSeries()->count(), 0);
            QCOMPARE(aboutWindow->size(), QSize(401, 236));
            QCOMPARE(formulaWindow->size(), QSize(722, 490));
            QCOMPARE(aboutWindow->windowTitle(), QStringLiteral(" A propos"));
            QCOMPARE(formulaWindow->windowTitle(), QStringLiteral("FormuleForm"));
        }
        // The owner destroys all four.
        QVERIFY(!mainWindow && !aboutWindow && !formulaWindow && !report);
    }

    // The reference windows are the main window's transient windows (no task bar entry of
    // their own), and still look and are placed as windows of their own: centred on the
    // screen, not on the main window, in their own colours and fonts.
    void referenceWindowsBelongToTheMainWindow_data() {
        QTest::addColumn<bool>("about");
        QTest::newRow("A propos") << true;
        QTest::newRow("Formules") << false;
    }
    void referenceWindowsBelongToTheMainWindow() {
        QFETCH(bool, about);
        ProgramObjects objects;
        MainWindow* mainWindow = &objects.mainWindow();
        ReferenceWindow* window = about ? static_cast<ReferenceWindow*>(&objects.aboutWindow())
                                        : static_cast<ReferenceWindow*>(&objects.formulaWindow());
        std::unique_ptr<ReferenceWindow> alone;
        if (about) {
            auto aboutAlone = std::make_unique<AboutWindow>();
            // Both fading lines held at their start, to compare the pictures.
            aboutAlone->qualificationsFader()->setActive(false);
            objects.aboutWindow().qualificationsFader()->setActive(false);
            alone = std::move(aboutAlone);
        } else {
            alone = std::make_unique<FormulaWindow>();
        }
        QCOMPARE(window->parentWidget(), mainWindow);
        QVERIFY(window->isWindow());

        mainWindow->move(0, 0);
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
        QWindow* transientParent = nullptr;
        bool modal = false;
        QRect placed;
        QImage shown;
        QTimer::singleShot(100, [&] {
            modal = QApplication::activeModalWidget() == window;
            transientParent = window->windowHandle()->transientParent();
            placed = window->frameGeometry();
            shown = window->grab().toImage();
            window->dismiss();
        });
        if (about)
            mainWindow->showAbout();
        else
            mainWindow->showFormulas();
        QVERIFY(modal);
        QVERIFY(transientParent);
        QCOMPARE(transientParent, mainWindow->windowHandle());
        const QPoint offCentre = placed.center() - window->screen()->availableGeometry().center();
        QVERIFY2(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1,
                 qPrintable(QStringLiteral("%1, %2 off the screen's centre")
                                .arg(offCentre.x())
                                .arg(offCentre.y())));
        alone->ensureBuilt();
        QCOMPARE(shown, alone->grab().toImage());
    }

    void applicationFontStaysAsItWas() {
        const QFont before = QApplication::font();
        const QFont boxBefore = QApplication::font("QMessageBox");
        {
            ProgramObjects objects;
            MainWindow* mainWindow = &objects.mainWindow();
            QCOMPARE(QApplication::font(), before);
            // The window's own font, and a box's, are what they were.
            QCOMPARE(mainWindow->font(), sansSerifFont(11));
            QMessageBox box;
            QCOMPARE(box.font(), boxBefore);
            QCOMPARE(QLineEdit().font(), before);
        }
        QCOMPARE(QApplication::font(), before);
    }

    void applicationTitleAndTexts() {
        // No display name of the title: Qt would append it to the boxes' captions.
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("TALVIREN"));
        QVERIFY(!QApplication::windowIcon().isNull());
        // Qt's own French texts are in place.
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy").remove('&'),
                 QStringLiteral("Copier"));
    }

    void failingFirstCalculationStillOpensTheWindow() {
        ProgramObjects objects;
        MainWindow* mainWindow = &objects.mainWindow();
        mainWindow->sheet().birthDateField()->setValue(QStringLiteral("31/02/1990"));
        ModalWatcher watcher(ModalWatcher::pressKey(Qt::Key_Return));
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].title, QStringLiteral("TALVIREN Version 1.0"));
        QCOMPARE(watcher.seen[0].text, QStringLiteral("'31/02/1990' n'est pas une date correcte."));
        QVERIFY(mainWindow->isVisible());
        QVERIFY(mainWindow->sheet().humeWaterField()->text().isEmpty());
        QCOMPARE(mainWindow->humeSeries()->count(), 0);
    }

    // Each window is made at its centred place: a move after its native window exists is a
    // configure notice on X11 that a window manager's reparenting can turn into a wrong
    // idea of where the window is (desktop/centre.h).
    void windowsAreMadeWhereTheyAreCentred_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QPoint>("place");
        // The offscreen platform's one screen is 800 x 800.
        QTest::newRow("main window") << 0 << QPoint(15, 117);
        QTest::newRow("A propos") << 1 << QPoint(199, 282);
        QTest::newRow("Formules") << 2 << QPoint(39, 155);
    }
    void windowsAreMadeWhereTheyAreCentred() {
        QFETCH(int, which);
        QFETCH(QPoint, place);
        ProgramObjects objects;
        QWidget* windows[] = {&objects.mainWindow(), &objects.aboutWindow(),
                              &objects.formulaWindow()};
        QWidget* window = windows[which];
        QVERIFY(!window->internalWinId());
        QList<QPoint> madeAt;
        EventSpy spy(window, QEvent::WinIdChange, [&] {
            if (window->internalWinId())
                madeAt.append(window->windowHandle()->position());
        });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(madeAt, QList<QPoint>{place});
        QCOMPARE(window->pos(), place);
        QCOMPARE(window->windowHandle()->position(), place);
    }

    void referenceWindowsCloseOnARightClick_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("A propos") << 0;
        QTest::newRow("Formules") << 1;
    }
    void referenceWindowsCloseOnARightClick() {
        QFETCH(int, which);
        ProgramObjects objects;
        MainWindow* mainWindow = &objects.mainWindow();
        QPointer<AboutWindow> aboutWindow = &objects.aboutWindow();
        QPointer<FormulaWindow> formulaWindow = &objects.formulaWindow();
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
        QDialog* window =
            which == 0 ? static_cast<QDialog*>(aboutWindow) : static_cast<QDialog*>(formulaWindow);
        bool wasModal = false;
        QTimer::singleShot(100, [&] {
            wasModal = QApplication::activeModalWidget() == window;
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(30, 150),
                                    window->mapToGlobal(QPoint(30, 150)));
            QApplication::sendEvent(window, &event);
        });
        if (which == 0)
            mainWindow->showAbout();
        else
            mainWindow->showFormulas();
        QVERIFY(wasModal);
        QVERIFY(!window->isVisible());
        QVERIFY(aboutWindow && formulaWindow); // hidden, not destroyed
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
