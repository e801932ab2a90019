// A box's frame of its own (Wayland's): frameless, no minimise or maximise hint, a title bar
// with the caption and one close button that closes the box as "&Non" (or OK), the box's
// own controls below the bar and still reached by the pointer. Elsewhere (here, offscreen,
// as on X11 and Windows) the system frames the box.

#include "widgets/boxframe.h"
#include "widgets/confirmation.h"

#include "../support/windowclicks.h"

#include <QAccessible>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace talviren;

namespace {

const Qt::WindowFlags kFrameButtons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;

// Runs the box modally; `act` runs once it is shown, and is to close it (a click is
// handled at once). Returns the button the box was closed by: none when it stayed open.
QAbstractButton* runBox(QMessageBox& box, const std::function<void()>& act) {
    QTimer::singleShot(0, &box, [&] {
        if (QTest::qWaitForWindowExposed(&box))
            act();
        if (box.isVisible())
            box.done(QDialog::Rejected);
    });
    box.exec();
    return box.clickedButton();
}

} // namespace

class TestBoxFrame : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void systemFramesBoxesOffWayland() {
        QVERIFY(!boxesFrameThemselves());
        ConfirmationBox box(QStringLiteral("Question ?"));
        QVERIFY(!(box.windowFlags() & Qt::FramelessWindowHint));
        QVERIFY(!(box.windowFlags() & kFrameButtons));
        QVERIFY(!boxCloseButton(&box));
    }

    void ownFrame() {
        ConfirmationBox box(QStringLiteral("Voulez-vous vraiment quitter le programme ?"));
        frameBoxItself(&box);
        frameBoxItself(&box); // once only
        QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(box.windowFlags() & kFrameButtons));
        QCOMPARE(box.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
        QCOMPARE(box.findChildren<QAbstractButton*>(QStringLiteral("boxCloseButton")).size(), 1);
        QAbstractButton* close = boxCloseButton(&box);
        QVERIFY(close);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(close);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Fermer"));
        QCOMPARE(close->focusPolicy(), Qt::NoFocus);

        QImage shown;
        QAbstractButton* answer = runBox(box, [&] {
            // The close button at the bar's right end; the box's own buttons below the bar.
            const QRect button(close->mapTo(&box, QPoint(0, 0)), close->size());
            QCOMPARE(button.right(), box.width() - 6);
            QVERIFY(button.bottom() < 25);
            QVERIFY(box.yesButton()->mapTo(&box, QPoint(0, 0)).y() > 25);
            shown = box.grab().toImage();
            clickThroughWindow(&box, Qt::LeftButton, button.center());
        });
        QCOMPARE(answer, box.noButton());
        // The border; the bar, of a colour of its own over the box's; the caption's ink in
        // the bar's middle.
        QCOMPARE(shown.pixelColor(0, 0).rgb(), box.palette().color(QPalette::Dark).rgb());
        const QColor bar = shown.pixelColor(5, 12);
        QCOMPARE(shown.pixelColor(5, 40).rgb(), box.palette().color(QPalette::Window).rgb());
        QVERIFY(bar.rgb() != shown.pixelColor(5, 40).rgb());
        bool ink = false;
        for (int x = shown.width() / 2 - 30; x < shown.width() / 2 + 30; ++x)
            ink = ink || shown.pixelColor(x, 12) != bar;
        QVERIFY(ink);
    }

    // Clicks in the box outside the bar reach its controls.
    void boxControlsTakeTheirClicks() {
        ConfirmationBox box(QStringLiteral("Question ?"));
        frameBoxItself(&box);
        QAbstractButton* answer = runBox(box, [&] {
            const QPoint yes = box.yesButton()->mapTo(&box, box.yesButton()->rect().center());
            clickThroughWindow(&box, Qt::LeftButton, yes);
        });
        QCOMPARE(answer, box.yesButton());
    }

    // A box of one OK button (the error box) closes by its close button as by OK.
    void errorBoxClosesByItsButton() {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("TALVIREN Version 1.0"),
                        QStringLiteral("'31/02/1990' n'est pas une date correcte."),
                        QMessageBox::Ok);
        frameBoxItself(&box);
        QVERIFY(!(box.windowFlags() & kFrameButtons));
        QAbstractButton* answer = runBox(box, [&] {
            QAbstractButton* close = boxCloseButton(&box);
            clickThroughWindow(&box, Qt::LeftButton, close->mapTo(&box, close->rect().center()));
        });
        QCOMPARE(answer, box.button(QMessageBox::Ok));
    }
};

QTEST_MAIN(TestBoxFrame)
#include "tst_boxframe.moc"
