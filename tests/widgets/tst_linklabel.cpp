/*
 * Checks a text link that has a normal and a hovered look and hands its address to the desktop on
 * a left click. init() builds a new recorder, window and label for each test. Hover is switched by
 * sending enter and leave events, and painting is judged by grabbing the window and locating
 * pixels by colour. Clicks come from QTest or, where the exact sequence matters, from hand-made
 * events; the recorder lists the addresses that were opened. Tests that look for stray message
 * windows, or hide the label, show the window first.
 */
#include "desktop/fonts.h"
#include "widgets/linklabel.h"

#include "../support/desktoprecorder.h"
#include "../support/recordingwindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using talviren::LinkLabel;

namespace {

// Both text colours have red 255 against 77 in the ground, so a half-covered edge pixel, with red
// near 166, matches neither. Exact comparison can therefore tell the two looks apart.
const QColor kGround(77, 77, 57);
const QColor kNormal(255, 255, 232);
const QColor kHover(255, 255, 128);

// Where the pixels of one colour lie in an image, and how many there are.
struct Ink {
    // Null until the first match; uniting a null rectangle with another gives the other one, so no
    // special first case is needed.
    QRect bounds;
    int count = 0;
};

// Tests each pixel of the area, which must lie inside the image. QRect::right() and bottom() are
// the last column and row that belong to it, hence the <= in both loops.
template <class Test> Ink inkWhere(const QImage& image, const QRect& area, Test isInk) {
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isInk(image.pixelColor(x, y))) {
                // Grows the bounds to take in this pixel: matches at (3, 4) and (7, 2) give a
                // rectangle from (3, 2) to (7, 4).
                ink.bounds |= QRect(x, y, 1, 1);
                ++ink.count;
            }
        }
    }
    return ink;
}

// Pixels fully in `colour` (antialiased edges are blends, and left out).
Ink inkOf(const QImage& image, const QColor& colour, const QRect& area) {
    return inkWhere(image, area, [&](const QColor& c) { return c == colour; });
}

// Every pixel the text touches, antialiased edges included.
Ink anyInk(const QImage& image, const QRect& area) {
    return inkWhere(image, area, [](const QColor& c) { return c != kGround; });
}

// The longest run of one colour along a row of the image.
int longestRun(const QImage& image, const QColor& colour, int y) {
    int best = 0;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        // A pixel of another colour sets the run back to 0. For match, match, other, match, match,
        // match the run goes 1, 2, 0, 1, 2, 3 and the result is 3.
        run = image.pixelColor(x, y) == colour ? run + 1 : 0;
        best = qMax(best, run);
    }
    return best;
}

} // namespace

class TestLinkLabel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void hoverSwapsTheLookAndBack();
    void hoverDrawsColourAndUnderline();
    void placement_data();
    void placement();
    void keepsItsSizeAndClips();
    void transparentBackground();
    void handPointerNoFocus();

    void leftClickOpensTheTrimmedAddress_data();
    void leftClickOpensTheTrimmedAddress();
    void clickedComesBeforeTheOpening();
    void blankAddressOpensNothing();
    void clicks_data();
    void clicks();
    void rightClickGoesToTheWindow();
    void refusedAddressShowsNoMessage();
    void desktopGetsTheTrimmedAddressOncePerClick_data();
    void desktopGetsTheTrimmedAddressOncePerClick();
    void nothingToOpenItShowsNoMessage();
    void accessibleAsLink();

private:
    // Starts the hover without a real pointer, so it works on a window that has not been shown.
    void enter() {
        const QPointF at(5, 5);
        QEnterEvent event(at, at, label_->mapToGlobal(at));
        QApplication::sendEvent(label_, &event);
    }
    void leave() {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(label_, &event);
    }
    // Delivers one mouse event straight to the label, with the position in label coordinates. It
    // skips Qt's choice of receiver, so a point outside the label still arrives there, as a
    // release does after a press on it.
    void send(QEvent::Type type, Qt::MouseButton button, QPoint at) {
        // By the time of a release the button is already up, so the set of held buttons is empty;
        // for a press or double click it holds that button.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
        QMouseEvent event(type, at, label_->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(label_, &event);
    }
    QPoint inside() const { return QPoint(10, 10); }
    // Grabs the window and not the label, so the ground behind the text and anything drawn past
    // the frame are in the picture. Its coordinates match label_->geometry().
    QImage snapshot() const { return window_->grab().toImage(); }

    RecordingWindow* window_ = nullptr;
    LinkLabel* label_ = nullptr;
    // The desktop's browser and mail program, as tests stand in for them.
    std::unique_ptr<DesktopRecorder> desktop_;
    // Reads through desktop_, so it must not be called once a test has reset the recorder.
    const QList<QUrl>& opened() const { return desktop_->opened; }
};

void TestLinkLabel::init() {
    desktop_ = std::make_unique<DesktopRecorder>();
    // The ground has to be kGround, because anyInk() counts every pixel of another colour as text.
    window_ = new RecordingWindow(kGround);
    window_->resize(300, 60);
    label_ = new LinkLabel(window_);
    label_->setGeometry(20, 10, 227, 22);
    label_->setCaption(QStringLiteral("auteur@exemple.fr"));
    label_->setHoverCaption(QStringLiteral("auteur@exemple.fr"));
    label_->setFont(talviren::arialFont(19));
    // The hover font differs from the normal one in the underline alone, so text widths stay
    // comparable between the looks.
    QFont hoverFont = talviren::arialFont(19);
    hoverFont.setUnderline(true);
    label_->setHoverFont(hoverFont);
    label_->setColor(kNormal);
    label_->setHoverColor(kHover);
    label_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label_->setUrl(QStringLiteral("mailto:auteur@exemple.fr"));
}

void TestLinkLabel::cleanup() {
    delete window_;
    window_ = nullptr;
    // Harmless if the test has already dropped the recorder: reset() on an empty pointer does
    // nothing.
    desktop_.reset();
}

void TestLinkLabel::hoverSwapsTheLookAndBack() {
    // With these two changed, caption, colour, font and alignment all differ between the looks, so
    // a property left out of the swap fails below.
    label_->setHoverCaption(QStringLiteral("écrire à l' auteur"));
    label_->setHoverAlignment(Qt::AlignLeft | Qt::AlignTop);
    QVERIFY(!label_->isHovered());
    QCOMPARE(label_->currentCaption(), QStringLiteral("auteur@exemple.fr"));

    enter();
    QVERIFY(label_->isHovered());
    QCOMPARE(label_->currentCaption(), QStringLiteral("écrire à l' auteur"));
    QCOMPARE(label_->currentColor(), kHover);
    QVERIFY(label_->currentFont().underline());
    QCOMPARE(label_->currentAlignment(), Qt::AlignLeft | Qt::AlignTop);

    leave();
    QVERIFY(!label_->isHovered());
    QCOMPARE(label_->currentCaption(), QStringLiteral("auteur@exemple.fr"));
    QCOMPARE(label_->currentColor(), kNormal);
    QVERIFY(!label_->currentFont().underline());
    QCOMPARE(label_->currentAlignment(), Qt::AlignHCenter | Qt::AlignVCenter);

    // Hiding the label ends the hover as well.
    window_->show();
    // Hiding a widget that is not visible sends it no hide event, so the label has to be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    enter();
    // The test sends no leave event here; hiding must be enough to end the hover.
    label_->hide();
    QVERIFY(!label_->isHovered());
}

void TestLinkLabel::hoverDrawsColourAndUnderline() {
    const QRect area = label_->geometry();
    const QImage normal = snapshot();
    // More than 20 pixels in the pure colour shows that real text was drawn, not just a few stray
    // dots.
    QVERIFY(inkOf(normal, kNormal, area).count > 20);
    QCOMPARE(inkOf(normal, kHover, area).count, 0);

    enter();
    const QImage hovered = snapshot();
    const Ink hoverInk = inkOf(hovered, kHover, area);
    QVERIFY(hoverInk.count > 20);
    QCOMPARE(inkOf(hovered, kNormal, area).count, 0);
    // The underline: an unbroken run of the hover colour about as long as the text.
    const Ink normalInk = inkOf(normal, kNormal, area);
    // Where the underline lies depends on the font, so each row holding hover ink is measured and
    // the longest run kept.
    int underline = 0;
    for (int y = hoverInk.bounds.top(); y <= hoverInk.bounds.bottom(); ++y) {
        underline = qMax(underline, longestRun(hovered, kHover, y));
    }
    // Both looks carry the same caption, so the normal text's width serves as the measure: 150
    // pixels of text ask for a run of at least 120. Multiplying before dividing matters, since 8 /
    // 10 is 0 in integers.
    QVERIFY2(underline >= normalInk.bounds.width() * 8 / 10,
             qPrintable(QString::number(underline)));
    // The counter-check: without an underline, letters and gaps break up each row, so no run
    // reaches half the text's width. The long run above can then only come from the underline.
    int longestNormalRun = 0;
    for (int y = normalInk.bounds.top(); y <= normalInk.bounds.bottom(); ++y) {
        longestNormalRun = qMax(longestNormalRun, longestRun(normal, kNormal, y));
    }
    QVERIFY(longestNormalRun < normalInk.bounds.width() / 2);

    leave();
    // Equal pixel for pixel, so nothing of the hover look stays behind.
    QCOMPARE(snapshot(), normal);
}

void TestLinkLabel::placement_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QString>("horizontal"); // left, centre, right
    QTest::addColumn<QString>("vertical");   // top, centre
    // Held as ints so that the combined flags fit the int column; placement() turns them back into
    // Qt::Alignment.
    const int left = Qt::AlignLeft;
    const int hcentre = Qt::AlignHCenter;
    const int right = Qt::AlignRight;
    const int top = Qt::AlignTop;
    const int vcentre = Qt::AlignVCenter;
    for (bool hovered : {false, true}) {
        const char* state = hovered ? "hover" : "normal";
        // The state goes into the row's name, as in "hover left top", which keeps the names
        // distinct across the two passes.
        QTest::addRow("%s left top", state) << (left | top) << hovered << "left"
                                            << "top";
        QTest::addRow("%s left centred", state) << (left | vcentre) << hovered << "left"
                                                << "centre";
        QTest::addRow("%s centre centre", state) << (hcentre | vcentre) << hovered << "centre"
                                                 << "centre";
        QTest::addRow("%s right top", state) << (right | top) << hovered << "right"
                                             << "top";
    }
}

void TestLinkLabel::placement() {
    QFETCH(int, alignment);
    QFETCH(bool, hovered);
    QFETCH(QString, horizontal);
    QFETCH(QString, vertical);
    label_->setCaption(QStringLiteral("abc"));
    label_->setHoverCaption(QStringLiteral("abc"));
    // 200 by 44 puts the middle at (100, 22) and the last column at 199; the checks below use
    // these numbers.
    label_->setGeometry(20, 10, 200, 44);
    window_->resize(240, 64);
    // The other state has the opposite placement, so a swap that forgets it shows.
    const Qt::Alignment wanted(alignment);
    const Qt::Alignment other = Qt::AlignRight | Qt::AlignBottom;
    label_->setAlignment(hovered ? other : wanted);
    label_->setHoverAlignment(hovered ? wanted : other);
    if (hovered) {
        enter();
    }
    const QRect area = label_->geometry();
    const Ink ink = anyInk(snapshot(), area);
    QVERIFY(ink.count > 0);
    // Moves the bounds from window to label coordinates by taking off (20, 10): ink starting at
    // (22, 14) becomes (2, 4).
    const QRect text = ink.bounds.translated(-area.topLeft());
    if (horizontal == QLatin1String("left")) {
        // Letters keep a little room at their sides, so a few pixels are allowed instead of
        // demanding column 0.
        QVERIFY2(text.left() <= 3, qPrintable(QString::number(text.left())));
    } else if (horizontal == QLatin1String("right")) {
        QVERIFY2(text.right() >= 200 - 4, qPrintable(QString::number(text.right())));
    } else {
        QVERIFY2(qAbs(text.center().x() - 100) <= 3,
                 qPrintable(QString::number(text.center().x())));
    }
    if (vertical == QLatin1String("top")) {
        // Ink starts below the top of the line, because the font reserves height above its
        // letters.
        QVERIFY2(text.top() <= 6, qPrintable(QString::number(text.top())));
    } else {
        // "abc" has a tall letter but nothing below the baseline, so its ink is not quite centred
        // in the line; 4 pixels allow for that.
        QVERIFY2(qAbs(text.center().y() - 22) <= 4, qPrintable(QString::number(text.center().y())));
    }
}

void TestLinkLabel::keepsItsSizeAndClips() {
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QSize size = label_->size();
    label_->setCaption(QStringLiteral("une adresse bien plus longue que le cadre du lien"));
    QCOMPARE(label_->size(), size);
    const QImage image = snapshot();
    // Searches the whole window, not just the label, or text spilling over the frame would go
    // unnoticed.
    const Ink ink = anyInk(image, image.rect());
    QVERIFY(ink.count > 0);
    // Cut at the label's right edge, nothing beyond it.
    QVERIFY(label_->geometry().contains(ink.bounds));
    // The frame ends at column 20 + 227 - 1 = 246, so ink must reach at least column 243. This
    // shows the caption was long enough to be cut at all.
    QVERIFY(ink.bounds.right() >= label_->geometry().right() - 3);
}

void TestLinkLabel::transparentBackground() {
    const QImage image = snapshot();
    const QRect area = label_->geometry();
    // The caption is centred, which leaves the corners (20, 10) and (246, 31) free of text, so
    // they must show the window's ground.
    QCOMPARE(image.pixelColor(area.topLeft()), kGround);
    QCOMPARE(image.pixelColor(area.bottomRight()), kGround);
    enter();
    QCOMPARE(snapshot().pixelColor(area.topLeft()), kGround);
}

void TestLinkLabel::handPointerNoFocus() {
    QCOMPARE(label_->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(label_->focusPolicy(), Qt::NoFocus);
}

void TestLinkLabel::leftClickOpensTheTrimmedAddress_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QUrl>("expected");
    QTest::newRow("mailto") << QStringLiteral("mailto:auteur@exemple.fr")
                            << QUrl(QStringLiteral("mailto:auteur@exemple.fr"));
    // QString::trimmed() does not count \x01, \x1f and \x7f as white space, so the label has to
    // strip more than that call would.
    QTest::newRow("blanks and control characters around")
        << QStringLiteral("  \t\r\n mailto:auteur@exemple.fr \x01\x1f\x7f ")
        << QUrl(QStringLiteral("mailto:auteur@exemple.fr"));
    QTest::newRow("web address") << QStringLiteral(" https://www.exemple.fr/ ")
                                 << QUrl(QStringLiteral("https://www.exemple.fr/"));
    // An address without a scheme is opened as http.
    QTest::newRow("bare host") << QStringLiteral("www.exemple.fr")
                               << QUrl(QStringLiteral("http://www.exemple.fr"));
    // Trimming works on the two ends only; a blank inside the address stays.
    QTest::newRow("inner blank kept")
        << QStringLiteral("mailto:a b@exemple.fr") << QUrl(QStringLiteral("mailto:a b@exemple.fr"));
}

void TestLinkLabel::leftClickOpensTheTrimmedAddress() {
    QFETCH(QString, url);
    QFETCH(QUrl, expected);
    label_->setUrl(url);
    // url() gives back the text just as it was set, so the trimming shows up only in what is
    // opened.
    QCOMPARE(label_->url(), url);
    QSignalSpy clicked(label_, &LinkLabel::clicked);
    QTest::mouseClick(label_, Qt::LeftButton, {}, inside());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(opened(), QList<QUrl>{expected});
}

void TestLinkLabel::clickedComesBeforeTheOpening() {
    // Starts at -1 so that a slot that did not run cannot be mistaken for one that ran with
    // nothing opened yet, which gives 0.
    qsizetype openedWhenClicked = -1;
    connect(label_, &LinkLabel::clicked, this, [&] { openedWhenClicked = opened().size(); });
    QTest::mouseClick(label_, Qt::LeftButton, {}, inside());
    QCOMPARE(openedWhenClicked, 0);
    QCOMPARE(opened().size(), 1);
}

void TestLinkLabel::blankAddressOpensNothing() {
    label_->setUrl(QStringLiteral(" \t "));
    QSignalSpy clicked(label_, &LinkLabel::clicked);
    QTest::mouseClick(label_, Qt::LeftButton, {}, inside());
    // The click is still announced when nothing but blanks is left of the address; just the
    // opening is skipped.
    QCOMPARE(clicked.count(), 1);
    QVERIFY(opened().isEmpty());
}

void TestLinkLabel::clicks_data() {
    // Sequences as Qt delivers them to the widget.
    QTest::addColumn<QList<int>>("sequence"); // event type, button, inside (1) or not (0)
    QTest::addColumn<int>("expectedOpenings");
    const int press = QEvent::MouseButtonPress;
    const int release = QEvent::MouseButtonRelease;
    const int dblclick = QEvent::MouseButtonDblClick;
    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    QTest::newRow("left click") << QList<int>{press, left, 1, release, left, 1} << 1;
    // Qt replaces the second press with a double-click event, so two releases follow inside the
    // label, but the second must not open the address again.
    QTest::newRow("double click opens once")
        << QList<int>{press, left, 1, release, left, 1, dblclick, left, 1, release, left, 1} << 1;
    QTest::newRow("released outside") << QList<int>{press, left, 1, release, left, 0} << 0;
    QTest::newRow("right click") << QList<int>{press, right, 1, release, right, 1} << 0;
    QTest::newRow("middle click") << QList<int>{press,   int(Qt::MiddleButton), 1,
                                                release, int(Qt::MiddleButton), 1}
                                  << 0;
}

void TestLinkLabel::clicks() {
    QFETCH(QList<int>, sequence);
    QFETCH(int, expectedOpenings);
    QSignalSpy clicked(label_, &LinkLabel::clicked);
    // Takes three numbers per event and stops before an incomplete group. The six numbers of a
    // left click give i = 0 and 3, a press and a release.
    for (qsizetype i = 0; i + 2 < sequence.size(); i += 3) {
        // (400, 10) lies to the right of the 227 pixel wide label.
        send(QEvent::Type(sequence[i]), Qt::MouseButton(sequence[i + 1]),
             sequence[i + 2] ? inside() : QPoint(400, 10));
    }
    QCOMPARE(opened().size(), expectedOpenings);
    QCOMPARE(clicked.count(), expectedOpenings);
}

void TestLinkLabel::rightClickGoesToTheWindow() {
    // A right click in the order press, request, release. The window must get the press and the
    // request once each, and the label must open nothing.
    send(QEvent::MouseButtonPress, Qt::RightButton, inside());
    QContextMenuEvent request(QContextMenuEvent::Mouse, inside(), label_->mapToGlobal(inside()));
    QApplication::sendEvent(label_, &request);
    send(QEvent::MouseButtonRelease, Qt::RightButton, inside());
    QCOMPARE(window_->presses, QList<Qt::MouseButton>{Qt::RightButton});
    QCOMPARE(window_->contextMenuRequests, 1);
    QVERIFY(opened().isEmpty());
}

// An address of a scheme no program takes (offscreen, the platform refuses it).
void TestLinkLabel::refusedAddressShowsNoMessage() {
    label_->setUrl(QStringLiteral("ftp://ftp.exemple.fr/"));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    QSignalSpy clicked(label_, &LinkLabel::clicked);
    QTest::mouseClick(label_, Qt::LeftButton, {}, inside());
    QCOMPARE(clicked.count(), 1);
    QVERIFY(opened().isEmpty());
    // Lets queued events run first, so a message that was only scheduled by the click would have
    // appeared by now.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // This list includes hidden top-level widgets, so even a message box that was created and not
    // shown would make it fail.
    QCOMPARE(QApplication::topLevelWidgets(), QWidgetList{window_});
}

void TestLinkLabel::desktopGetsTheTrimmedAddressOncePerClick_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QUrl>("expected");
    QTest::newRow("e-mail") << QStringLiteral(" \tmailto:varlande@example.org\r\n")
                            << QUrl(QStringLiteral("mailto:varlande@example.org"));
    // A control character comes before the blank here, so stripping must carry on through a mix of
    // the two.
    QTest::newRow("web") << QStringLiteral("\x02 https://www.example.org  ")
                         << QUrl(QStringLiteral("https://www.example.org"));
}

void TestLinkLabel::desktopGetsTheTrimmedAddressOncePerClick() {
    QFETCH(QString, url);
    QFETCH(QUrl, expected);
    label_->setUrl(url);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    QTest::mouseClick(label_, Qt::LeftButton, {}, inside());
    QCOMPARE(opened(), QList<QUrl>{expected});
    QTest::mouseClick(label_, Qt::LeftButton, {}, inside());
    // The same address twice: a later click opens it again even though it was opened before.
    QCOMPARE(opened(), (QList<QUrl>{expected, expected}));
    // A right click opens nothing.
    send(QEvent::MouseButtonPress, Qt::RightButton, inside());
    send(QEvent::MouseButtonRelease, Qt::RightButton, inside());
    QCOMPARE(opened().size(), 2);
    QVERIFY(window_->isVisible());
}

void TestLinkLabel::nothingToOpenItShowsNoMessage() {
    // No handler and no desktop (offscreen): the address goes nowhere, silently.
    desktop_.reset();
    label_->setUrl(QStringLiteral("https://www.example.org"));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    QTest::mouseClick(label_, Qt::LeftButton, {}, inside());
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(QApplication::topLevelWidgets(), QWidgetList{window_});
    QVERIFY(window_->isVisible());
}

void TestLinkLabel::accessibleAsLink() {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label_);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Link);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("auteur@exemple.fr"));
    label_->setCaption(QStringLiteral("site@exemple.fr"));
    // The interface was fetched before the caption changed, so the name has to be read from the
    // label when asked for.
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("site@exemple.fr"));
    QVERIFY(face->state().linked);

    QAccessibleActionInterface* actions = face->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(opened(), QList<QUrl>{QUrl(QStringLiteral("mailto:auteur@exemple.fr"))});
}

QTEST_MAIN(TestLinkLabel)
#include "tst_linklabel.moc"
