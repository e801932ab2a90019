// Start-up: the four long-lived objects in order behind their global references, the
// application's French texts, and a failing first calculation that still opens the window.

#include "app/programme.h"
#include "app/startup.h"
#include "assessment/patientsheet.h"
#include "reference/formules.h"
#include "reference/propos.h"
#include "report/impression.h"
#include "widgets/barseries.h"
#include "widgets/failure.h"
#include "widgets/flatedit.h"
#include "widgets/flatmaskedit.h"
#include "widgets/fonts.h"

#include "../support/modalwatcher.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

using namespace talviren;

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareApplication(*qApp); }

    void fourObjectsInOrder() {
        QVERIFY(!programform && !ProposForm && !FormuleForm && !QuickReportImage);
        {
            ProgramObjects objects;
            QVERIFY(programform && ProposForm && FormuleForm && QuickReportImage);
            // Created, the sheet completed by FormCreate, nothing shown or calculated yet.
            QVERIFY(!programform->isVisible());
            QVERIFY(!ProposForm->isVisible());
            QVERIFY(!FormuleForm->isVisible());
            QCOMPARE(programform->sheet().EditNAISSANCE->value(), QStringLiteral("03/05/1963"));
            QVERIFY(programform->sheet().EDITHUME1->text().isEmpty());
            QCOMPARE(programform->Series1->count(), 0);
            QCOMPARE(ProposForm->size(), QSize(401, 236));
            QCOMPARE(FormuleForm->size(), QSize(722, 490));
            QCOMPARE(ProposForm->windowTitle(), QStringLiteral(" A propos"));
            QCOMPARE(FormuleForm->windowTitle(), QStringLiteral("FormuleForm"));
        }
        QVERIFY(!programform && !ProposForm && !FormuleForm && !QuickReportImage);
    }

    void applicationFontStaysAsItWas() {
        const QFont before = QApplication::font();
        const QFont boxBefore = QApplication::font("QMessageBox");
        {
            ProgramObjects objects;
            QCOMPARE(QApplication::font(), before);
            // The window's own font, and a box's, are what they were.
            QCOMPARE(programform->font(), sansSerifFont(11));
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
        programform->sheet().EditNAISSANCE->setValue(QStringLiteral("31/02/1990"));
        ModalWatcher watcher(ModalWatcher::pressKey(Qt::Key_Return));
        programform->show();
        QVERIFY(QTest::qWaitForWindowExposed(programform));
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].title, QStringLiteral("TALVIREN Version 1.0"));
        QCOMPARE(watcher.seen[0].text, QStringLiteral("'31/02/1990' n'est pas une date correcte."));
        QVERIFY(programform->isVisible());
        QVERIFY(programform->sheet().EDITHUME1->text().isEmpty());
        QCOMPARE(programform->Series1->count(), 0);
    }

    void referenceWindowsCloseOnARightClick_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("A propos") << 0;
        QTest::newRow("Formules") << 1;
    }
    void referenceWindowsCloseOnARightClick() {
        QFETCH(int, which);
        ProgramObjects objects;
        programform->show();
        QVERIFY(QTest::qWaitForWindowExposed(programform));
        QDialog* window =
            which == 0 ? static_cast<QDialog*>(ProposForm) : static_cast<QDialog*>(FormuleForm);
        bool wasModal = false;
        QTimer::singleShot(100, [&] {
            wasModal = QApplication::activeModalWidget() == window;
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(30, 150),
                                    window->mapToGlobal(QPoint(30, 150)));
            QApplication::sendEvent(window, &event);
        });
        if (which == 0)
            programform->Image7Click();
        else
            programform->Image2Click();
        QVERIFY(wasModal);
        QVERIFY(!window->isVisible());
        QVERIFY(ProposForm && FormuleForm); // hidden, not destroyed
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
