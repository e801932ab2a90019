// The notice across a window that finishes some work: hidden at first; shown, it drops the
// input meant for its window and the widgets in it, whether the input comes through the
// native window or straight to a widget, and moves no focus, while the pointer's entering
// still arrives and another window takes its input; hidden again, the window takes input.

#include "widgets/busynotice.h"

#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace talviren;

namespace {

// Counts the enter events a widget receives.
class EnterCounter : public QObject {
public:
    explicit EnterCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Enter;
        return false;
    }
};

} // namespace

class TestBusyNotice : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    BusyNotice* notice = nullptr;

private Q_SLOTS:
    void init() {
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
        first = new QLineEdit(window.get());
        first->setGeometry(10, 10, 120, 24);
        second = new QLineEdit(window.get());
        second->setGeometry(10, 50, 120, 24);
        notice = new BusyNotice(window.get(), QStringLiteral("Un instant"), QRect(0, 150, 300, 30),
                                QFont(), Qt::black, QColor(177, 202, 147));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        first->setFocus();
    }
    void cleanup() { window.reset(); }

    void hiddenAtFirst() {
        QVERIFY(!notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Un instant"));
        QTest::keyClick(window->windowHandle(), 'a');
        QCOMPARE(first->text(), QStringLiteral("a"));
    }

    void shownItDropsTheWindowsInput() {
        notice->show();
        QVERIFY(notice->isVisible());
        QWindow* native = window->windowHandle();
        QTest::keyClick(native, 'a');
        QTest::keyClick(first, 'b'); // straight to the widget
        QTest::mouseClick(native, Qt::LeftButton, {}, second->geometry().center());
        QTest::keyClick(native, Qt::Key_Tab);
        QCOMPARE(first->text(), QString());
        QCOMPARE(window->focusWidget(), first);

        // The pointer still enters what it moves onto.
        const EnterCounter enters(second);
        QTest::mouseMove(native, QPoint(200, 100));
        QTest::mouseMove(native, second->geometry().center());
        QCOMPARE(enters.count, 1);

        // Another window takes its input.
        QLineEdit other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTest::keyClick(other.windowHandle(), 'c');
        QCOMPARE(other.text(), QStringLiteral("c"));
    }

    void hiddenAgainTheWindowTakesInput() {
        notice->show();
        QTest::keyClick(window->windowHandle(), 'a');
        notice->hide();
        QTest::keyClick(window->windowHandle(), 'b');
        QCOMPARE(first->text(), QStringLiteral("b"));
    }
};

QTEST_MAIN(TestBusyNotice)
#include "tst_busynotice.moc"
