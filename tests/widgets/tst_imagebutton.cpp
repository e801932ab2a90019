// Mouse events in this test go through the window, as a real pointer's do: Qt then makes
// the double-click sequence and the context-menu event itself.
#define QTEST_QPA_MOUSE_HANDLING

#include "widgets/imagebutton.h"

#include "../support/recordingwindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using talviren::ImageButton;

namespace {

// One step of a mouse sequence, at a point inside or outside the button.
struct Step {
    enum Action { Press, Release, Click, DoubleClick, Move } action;
    Qt::MouseButton button;
    bool inside;
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestImageButton : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void clicks_data();
    void clicks();
    void rightClickAsksTheWindow();
    void contextMenuRequestGoesToTheWindow();
    void neverTakesTheFocus();
    void handPointer();
    void noHoverOrPressedLook();
    void accessibleAsPushButton();

private:
    QPoint insidePoint() const { return m_button->geometry().center(); }
    QPoint outsidePoint() const { return QPoint(m_window->width() - 5, m_window->height() - 5); }
    void play(const QList<Step>& steps);

    QTemporaryDir m_dir;
    QString m_svg;
    RecordingWindow* m_window = nullptr;
    ImageButton* m_button = nullptr;
    QLineEdit* m_edit = nullptr;
};

void TestImageButton::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_svg = m_dir.filePath(QStringLiteral("disc.svg"));
    QFile file(m_svg);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'>"
               "<circle cx='24' cy='24' r='22' fill='#808080'/></svg>");
}

void TestImageButton::init() {
    m_window = new RecordingWindow;
    m_window->resize(200, 120);
    m_button = new ImageButton(m_svg, m_window);
    m_button->move(20, 20);
    m_edit = new QLineEdit(m_window);
    m_edit->setGeometry(100, 20, 80, 22);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestImageButton::cleanup() {
    delete m_window;
    m_window = nullptr;
}

void TestImageButton::play(const QList<Step>& steps) {
    QWindow* window = m_window->windowHandle();
    for (const Step& step : steps) {
        const QPoint at = step.inside ? insidePoint() : outsidePoint();
        switch (step.action) {
        case Step::Press:
            QTest::mousePress(window, step.button, {}, at);
            break;
        case Step::Release:
            QTest::mouseRelease(window, step.button, {}, at);
            break;
        case Step::Click:
            QTest::mouseClick(window, step.button, {}, at);
            break;
        case Step::DoubleClick:
            QTest::mouseDClick(window, step.button, {}, at);
            break;
        case Step::Move:
            QTest::mouseMove(window, at);
            break;
        }
    }
}

void TestImageButton::clicks_data() {
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<int>("expectedClicks");

    QTest::newRow("left click") << QList<Step>{{Step::Click, Qt::LeftButton, true}} << 1;
    QTest::newRow("two clicks") << QList<Step>{{Step::Click, Qt::LeftButton, true},
                                               {Step::Click, Qt::LeftButton, true}}
                                << 2;
    QTest::newRow("double click acts once")
        << QList<Step>{{Step::DoubleClick, Qt::LeftButton, true}} << 1;
    QTest::newRow("released outside")
        << QList<Step>{{Step::Press, Qt::LeftButton, true}, {Step::Release, Qt::LeftButton, false}}
        << 0;
    QTest::newRow("out and back in before release")
        << QList<Step>{{Step::Press, Qt::LeftButton, true},
                       {Step::Move, Qt::NoButton, false},
                       {Step::Move, Qt::NoButton, true},
                       {Step::Release, Qt::LeftButton, true}}
        << 1;
    QTest::newRow("pressed outside, released over it")
        << QList<Step>{{Step::Press, Qt::LeftButton, false},
                       {Step::Move, Qt::NoButton, true},
                       {Step::Release, Qt::LeftButton, true}}
        << 0;
    QTest::newRow("right click") << QList<Step>{{Step::Click, Qt::RightButton, true}} << 0;
    QTest::newRow("right double click")
        << QList<Step>{{Step::DoubleClick, Qt::RightButton, true}} << 0;
    QTest::newRow("middle click") << QList<Step>{{Step::Click, Qt::MiddleButton, true}} << 0;
}

void TestImageButton::clicks() {
    QFETCH(QList<Step>, steps);
    QFETCH(int, expectedClicks);
    QSignalSpy spy(m_button, &ImageButton::clicked);
    play(steps);
    QCOMPARE(spy.count(), expectedClicks);
}

void TestImageButton::rightClickAsksTheWindow() {
    QSignalSpy spy(m_button, &ImageButton::clicked);
    QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, {}, insidePoint());
    QCOMPARE(m_window->contextMenuRequests, 1);
    QCOMPARE(m_window->presses, QList<Qt::MouseButton>{Qt::RightButton});
    QCOMPARE(spy.count(), 0);
}

void TestImageButton::contextMenuRequestGoesToTheWindow() {
    // The keyboard's menu key makes a context-menu request with no mouse press at all.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              m_button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(m_button, &request);
    QCOMPARE(m_window->contextMenuRequests, 1);
}

void TestImageButton::neverTakesTheFocus() {
    QCOMPARE(m_button->focusPolicy(), Qt::NoFocus);
    m_window->activateWindow();
    m_edit->setFocus();
    QVERIFY(m_edit->hasFocus());
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, insidePoint());
    QVERIFY(m_edit->hasFocus());
    QVERIFY(!m_button->hasFocus());
    // Tab goes round without ever stopping on the button.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(m_window->windowHandle(), Qt::Key_Tab);
        QVERIFY(!m_button->hasFocus());
    }
}

void TestImageButton::handPointer() {
    QCOMPARE(m_button->cursor().shape(), Qt::PointingHandCursor);
}

void TestImageButton::noHoverOrPressedLook() {
    const QImage idle = m_button->grab().toImage();
    QCOMPARE(idle.pixelColor(24, 24), QColor(128, 128, 128));

    QWindow* window = m_window->windowHandle();
    const QPointF local(24, 24);
    QEnterEvent enter(local, local, m_button->mapToGlobal(local));
    QApplication::sendEvent(m_button, &enter);
    QTest::mouseMove(window, insidePoint());
    QCOMPARE(m_button->grab().toImage(), idle);

    QTest::mousePress(window, Qt::LeftButton, {}, insidePoint());
    QCOMPARE(m_button->grab().toImage(), idle);
    QTest::mouseRelease(window, Qt::LeftButton, {}, insidePoint());
    QCOMPARE(m_button->grab().toImage(), idle);
}

void TestImageButton::accessibleAsPushButton() {
    m_button->setAccessibleName(QStringLiteral("Calculer"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(m_button);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Button);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Calculer"));
    QVERIFY(!face->state().focusable);

    QAccessibleActionInterface* actions = face->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    QSignalSpy spy(m_button, &ImageButton::clicked);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestImageButton)
#include "tst_imagebutton.moc"
