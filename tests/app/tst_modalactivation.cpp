// The activation given back when a modal window closes, where nothing else gives it back
// (the offscreen platform, like X11 without a window manager, reactivates nothing): the
// window that was active before a box or a modal window is active again once it is gone,
// and a changed birth date left by Tab after that is checked.

#include "desktop/failure.h"
#include "desktop/modalactivation.h"
#include "widgets/flatmaskedit.h"

#include "../support/recordedfailures.h"
#include "../support/recordingwindow.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

using talviren::FlatMaskEdit;

class TestModalActivation : public QObject {
    Q_OBJECT

    talviren::ModalActivationReturn* keeper_ = nullptr;

private Q_SLOTS:
    void initTestCase() { keeper_ = new talviren::ModalActivationReturn(qApp); }
    void cleanupTestCase() { delete keeper_; }

    void activeAgainAfterTheModalWindow_data() {
        QTest::addColumn<QString>("modal");
        QTest::newRow("box over the window") << QStringLiteral("box");
        QTest::newRow("modal window of its own") << QStringLiteral("dialog");
        QTest::newRow("box over a modal window") << QStringLiteral("nested");
    }

    void activeAgainAfterTheModalWindow() {
        QFETCH(QString, modal);
        RecordingWindow window;
        window.resize(200, 100);
        auto* field = new QLineEdit(&window);
        QVERIFY(window.showActive());
        field->setFocus();

        bool dialogActiveAgain = false;
        if (modal == QLatin1String("box")) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("TALVIREN Version 1.0"),
                            QStringLiteral("x."), QMessageBox::Ok, &window);
            QTimer::singleShot(50, &box, [&box] { box.done(0); });
            box.exec();
        } else {
            QDialog dialog(nullptr, Qt::FramelessWindowHint);
            dialog.resize(100, 50);
            QTimer::singleShot(50, &dialog, [&] {
                if (modal == QLatin1String("nested")) {
                    QVERIFY(QTest::qWaitForWindowActive(&dialog));
                    QMessageBox box(QMessageBox::Critical, QStringLiteral("TALVIREN Version 1.0"),
                                    QStringLiteral("x."), QMessageBox::Ok, &dialog);
                    QTimer::singleShot(50, &box, [&box] { box.done(0); });
                    box.exec();
                    dialogActiveAgain = QTest::qWaitFor([&] { return dialog.isActiveWindow(); });
                }
                dialog.done(0);
            });
            dialog.exec();
        }
        if (modal == QLatin1String("nested"))
            QVERIFY(dialogActiveAgain);
        QTRY_VERIFY(window.isActiveWindow());
        QVERIFY(field->hasFocus());
    }

    // A changed birth date, a modal window opened and closed over it with the mouse (which
    // leaves the date its focus), then Tab: the check comes.
    void changedDateCheckedAfterAModalWindow() {
        const RecordedFailures failures;
        RecordingWindow window;
        window.resize(200, 100);
        auto* date = new FlatMaskEdit(&window);
        date->setGeometry(10, 10, 105, 19);
        auto* after = new QLineEdit(&window);
        after->setGeometry(10, 34, 105, 19);
        QVERIFY(window.showActive());
        date->setFocus(Qt::TabFocusReason);
        QWindow* handle = window.windowHandle();
        for (Qt::Key digit : {Qt::Key_1, Qt::Key_2, Qt::Key_0, Qt::Key_5, Qt::Key_1, Qt::Key_9})
            QTest::keyClick(handle, digit);
        QCOMPARE(date->value(), QStringLiteral("12/05/19  "));

        QDialog dialog(nullptr, Qt::FramelessWindowHint);
        QTimer::singleShot(50, &dialog, [&dialog] { dialog.done(0); });
        dialog.exec();
        QTRY_VERIFY(window.isActiveWindow());
        QCOMPARE(window.focusWidget(), date);

        QTest::keyClick(handle, Qt::Key_Tab);
        QTRY_COMPARE(failures.messages.size(), 1);
        QCOMPARE(failures.messages.first(), FlatMaskEdit::failureMessage());
        QVERIFY(date->hasFocus());
    }
};

QTEST_MAIN(TestModalActivation)
#include "tst_modalactivation.moc"
