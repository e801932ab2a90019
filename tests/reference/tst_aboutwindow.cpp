// The About window: its texts and places, the fading line running from the window's
// creation and never restarted by showing, the links (look under the pointer in pixels,
// the trimmed address handed to the desktop once per click), its stacking, and how it
// closes (right click anywhere, the context-menu key) and does not (left clicks).

#include "desktop/fonts.h"
#include "product/palette.h"
#include "reference/aboutwindow.h"
#include "widgets/linklabel.h"
#include "widgets/textfader.h"

#include "../support/desktoprecorder.h"
#include "../support/manualclock.h"
#include "../support/windowclicks.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>

using namespace talviren;

namespace {

// Drives a real About window through its public accessors, its named child widgets and simulated
// input, and judges it by properties and by grabbed pixels. Each test gets a fresh window whose
// fading line is put on a hand-driven clock, so time stands still unless a test advances it. The
// window builds its child controls late: a test must call ensureBuilt() or show the window before
// looking them up, while the fading line is there from the start. Expected colours come from the
// palette, and expected places are in window pixels.
const QColor kWindow(palette::kReferenceWindow);
const QColor kBand(palette::kHeaderBand);
const QColor kWhite(palette::kAboutText);
const QColor kHover(palette::kAboutLinkHover);

// Supplies the same texts at each call, so a test can call it again for the expected values. There
// are nine qualification lines, a number the timing in showingMidCycleGoesOn() depends on.
AboutTexts texts() {
    QStringList lines;
    for (int i = 1; i <= 9; ++i) {
        lines << QStringLiteral("Qualification numéro %1").arg(i);
    }
    // Blanks around the addresses: the links open them trimmed.
    return {QStringLiteral("Médecin du sport"), lines, QStringLiteral("https://www.example.org "),
            QStringLiteral("varlande@example.org")};
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls init() and cleanup() around
// each one, and around each row of a slot that has a _data partner. No window state therefore
// passes from one row to the next.
class TestAboutWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void window();
    void staticTexts_data();
    void staticTexts();
    void captionsEndJustLeftOfTheirLinks();
    void links();
    void faderSettings();
    void faderRunsFromCreation();
    void showingMidCycleGoesOn();
    void faderShowsTheDiscBeneath();
    void stacking();
    void pictures();

    void hoverLook_data();
    void hoverLook();
    void linkClickOpensTheAddressOnce_data();
    void linkClickOpensTheAddressOnce();

    void rightClickCloses_data();
    void rightClickCloses();
    void leftClickChangesNothing_data();
    void leftClickChangesNothing();
    void contextMenuKeyCloses_data();
    void contextMenuKeyCloses();

private:
    // Uses show(), which returns at once, so the test can go on sending input although the window
    // is modal. The result is false if the window is not exposed before the wait times out;
    // callers wrap it in QVERIFY to stop there.
    bool showAbout() {
        about_->show();
        return QTest::qWaitForWindowExposed(about_);
    }
    // Renders the window and its children afresh instead of copying the screen, so other windows
    // lying on top do not get into the picture.
    QImage snapshot() { return about_->grab().toImage(); }
    // Delivers the event directly and synchronously, without moving the real pointer, so the hover
    // look can be grabbed right after the call. The point is given in the widget's own
    // coordinates, then mapped for the global position.
    void enter(QWidget* w) {
        const QPointF at(3, 3);
        QEnterEvent event(at, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &event);
    }
    void leave(QWidget* w) {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(w, &event);
    }

    // Owned by the test: made in init(), deleted in cleanup(). Closing only hides the window, so
    // the pointer stays usable after a close.
    AboutWindow* about_ = nullptr;
    // Belongs to the current window's fading line and is set anew by init().
    ManualClock* clock_ = nullptr;
};

void TestAboutWindow::init() {
    about_ = new AboutWindow(texts());
    // Must come before anything runs the event loop; otherwise the fading line could take steps by
    // real time and the tests that count on a known moment would drift.
    clock_ = useManualClock(*about_->qualificationsFader());
}

void TestAboutWindow::cleanup() {
    delete about_;
    about_ = nullptr;
}

void TestAboutWindow::window() {
    QCOMPARE(about_->size(), QSize(401, 236));
    QVERIFY(about_->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(about_->isModal());
    QCOMPARE(about_->windowTitle(), QStringLiteral(" A propos"));
    QCOMPARE(about_->palette().color(QPalette::Window), kWindow);
    QVERIFY(!about_->isVisible());
    QVERIFY(showAbout());
    // Compares centres by the sum of the horizontal and vertical distance. Two pixels are allowed
    // because halving odd sizes such as 401 rounds.
    QVERIFY((about_->frameGeometry().center() - about_->screen()->availableGeometry().center())
                .manhattanLength() <= 2);
}

// The name column is the object name the label is looked up by. An empty rectangle stands for a
// label that takes its size from its text; only its top left corner is then checked.
void TestAboutWindow::staticTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("developedBy") << "developedBy"
                                 << "Logiciel développé par le" << QRect(55, 72, 289, 22) << 16
                                 << true << kWhite;
    QTest::newRow("authorName") << "authorName"
                                << "Docteur VARLANDE" << QRect(56, 100, 289, 22) << 21 << false
                                << QColor(palette::kAboutAuthorName);
    QTest::newRow("profession") << "profession"
                                << "Médecin du sport" << QRect(56, 124, 289, 22) << 16 << false
                                << kWhite;
    // Sized to their texts from their left edges: the heights are the font's.
    QTest::newRow("webCaption") << "webCaption"
                                << "Site Web :" << QRect(60, 184, 0, 0) << 16 << true << kWhite;
    QTest::newRow("emailCaption") << "emailCaption"
                                  << "E mail :" << QRect(74, 204, 0, 0) << 16 << true << kWhite;
}

void TestAboutWindow::staticTexts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, place);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);
    // Creates the labels without showing the window; the lookup by name below needs them to exist.
    about_->ensureBuilt();
    auto* label = about_->findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->font().pixelSize(), pixelSize);
    QCOMPARE(label->font().bold(), bold);
    // Compares the requested family lists, not the font the system finally picks, so the check
    // holds on a machine without Arial.
    QCOMPARE(label->font().families(), talviren::arialFont(pixelSize).families());
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    // The first three labels cross the disc; a filled background would cut a rectangle out of it.
    QVERIFY(!label->autoFillBackground());
    if (place.isEmpty()) {
        // Measured with the label's own font, so the expected size follows whatever font is really
        // in use.
        const QFontMetrics metrics(label->font());
        QCOMPARE(label->geometry(),
                 QRect(place.topLeft(), QSize(metrics.horizontalAdvance(text), metrics.height())));
    } else {
        QCOMPARE(label->geometry(), place);
    }
}

// Guards the gap between each caption and its link, which depends on font widths. The web caption
// starts at 60 and should be about 77 wide, ending at 137, six pixels before the link at 143; the
// e-mail caption runs from 74 to 130, before the link at 135.
void TestAboutWindow::captionsEndJustLeftOfTheirLinks() {
    about_->ensureBuilt();
    auto* web = about_->findChild<QLabel*>(QStringLiteral("webCaption"));
    auto* mail = about_->findChild<QLabel*>(QStringLiteral("emailCaption"));
    // With Arial's widths they end at 137 and 130; a metric twin lands within a pixel or two.
    QVERIFY2(qAbs(web->geometry().right() + 1 - 137) <= 3,
             qPrintable(QString::number(web->geometry().right())));
    QVERIFY2(qAbs(mail->geometry().right() + 1 - 130) <= 3,
             qPrintable(QString::number(mail->geometry().right())));
    // QRect::right() is the last column inside the rectangle, hence the + 1 above. Here a caption
    // may reach at most two columns past the link's left edge.
    QVERIFY(web->geometry().right() < about_->webLink()->x() + 3);
    QVERIFY(mail->geometry().right() < about_->emailLink()->x() + 3);
}

void TestAboutWindow::links() {
    about_->ensureBuilt();
    LinkLabel* web = about_->webLink();
    LinkLabel* mail = about_->emailLink();
    QVERIFY(web && mail);
    QCOMPARE(web->objectName(), QStringLiteral("webLink"));
    QCOMPARE(mail->objectName(), QStringLiteral("emailLink"));
    QCOMPARE(web->geometry(), QRect(143, 184, 206, 18));
    QCOMPARE(mail->geometry(), QRect(135, 204, 200, 18));
    // The caption keeps the trailing blank as given; only the address opened by a click is
    // trimmed, which linkClickOpensTheAddressOnce() checks.
    QCOMPARE(web->caption(), QStringLiteral("https://www.example.org "));
    QCOMPARE(mail->caption(), QStringLiteral("varlande@example.org"));
    // The caption shows the bare address while the link target carries the mailto: scheme.
    QCOMPARE(mail->url(), QStringLiteral("mailto:varlande@example.org"));
    QCOMPARE(web->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // Normal and hover alignment must be equal, or the letters would jump when the pointer enters.
    // The two links differ from each other vertically: top for the web, centred for the e-mail.
    QCOMPARE(web->hoverAlignment(), Qt::AlignLeft | Qt::AlignTop);
    QCOMPARE(mail->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(mail->hoverAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
    for (LinkLabel* link : {web, mail}) {
        QCOMPARE(link->font().pixelSize(), 16);
        QVERIFY(!link->font().bold());
        QVERIFY(!link->font().underline());
        QVERIFY(link->hoverFont().underline());
        QCOMPARE(link->hoverFont().pixelSize(), 16);
        QCOMPARE(link->color(), QColor(palette::kAboutLink));
        QCOMPARE(link->hoverColor(), kHover);
        QCOMPARE(link->hoverCaption(), link->caption());
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    }
}

void TestAboutWindow::faderSettings() {
    // Reached without ensureBuilt(): the fading line has to be complete before the other controls
    // are made.
    TextFader* fader = about_->qualificationsFader();
    QCOMPARE(fader->objectName(), QStringLiteral("qualificationsFader"));
    QCOMPARE(fader->geometry(), QRect(26, 152, 349, 25));
    QCOMPARE(fader->lines(), texts().qualifications);
    QVERIFY(fader->isActive());
    QCOMPARE(fader->lineDelay(), 1250);
    QCOMPARE(fader->fadeDelay(), 30);
    QCOMPARE(fader->fadeStep(), 4);
    // Zero sets no limit on the passes: showingMidCycleGoesOn() finds the line in its second pass.
    QCOMPARE(fader->repeatCount(), 0);
    QCOMPARE(fader->font().pixelSize(), 13);
    QVERIFY(!fader->font().bold());
    QCOMPARE(fader->font().families(), talviren::arialFont(13).families());
    QCOMPARE(fader->color(), QColor(palette::kAboutQualifications));
    QCOMPARE(fader->alignment(), Qt::AlignHCenter);
    QVERIFY(fader->wordWrap());
}

void TestAboutWindow::faderRunsFromCreation() {
    // With the window's own clock: the line starts before any showing or building.
    AboutWindow about(texts());
    QVERIFY(!about.isBuilt());
    // Runs the event loop until two steps have happened or the wait times out. The first line must
    // still be current then, since a line lasts 1970 ms and steps are 30 ms apart.
    QTRY_VERIFY(about.qualificationsFader()->stepCount() >= 2);
    QCOMPARE(about.qualificationsFader()->currentIndex(), 0);
    QVERIFY(!about.isVisible());
}

void TestAboutWindow::showingMidCycleGoesOn() {
    clock_->runUntil(10000); // line 6 fading in
    const int current = about_->qualificationsFader()->currentIndex();
    const int level = about_->qualificationsFader()->level();
    // Showing must not ask the clock for another delay; a restarted or doubled timer would make
    // this count grow even if index and level looked right.
    const int asked = clock_->delays.size();
    QCOMPARE(current, 5);
    QVERIFY(showAbout());
    QCOMPARE(about_->qualificationsFader()->currentIndex(), current);
    QCOMPARE(about_->qualificationsFader()->level(), level);
    QCOMPARE(clock_->delays.size(), asked);
    // Closed and shown again, it goes on from where it got to meanwhile.
    clickThroughWindow(about_, Qt::RightButton, QPoint(10, 220));
    QTRY_VERIFY(!about_->isVisible());
    clock_->runUntil(20000);
    QCOMPARE(about_->qualificationsFader()->currentIndex(),
             1); // the second pass: 5 + 10 x 1970 = 19705
    QVERIFY(showAbout());
    QCOMPARE(about_->qualificationsFader()->currentIndex(), 1);
    // The reopened window must also paint the present state: the fading line's area equals its
    // current frame, with no picture left over from before closing.
    QCOMPARE(snapshot().copy(about_->qualificationsFader()->geometry()),
             about_->qualificationsFader()->frame());
}

void TestAboutWindow::faderShowsTheDiscBeneath() {
    QVERIFY(showAbout());
    // Before its first step the rectangle shows only what lies beneath: the window's
    // colour and the lower part of the disc, exactly as with no fading line at all.
    const QImage empty = snapshot();
    // Hiding the fading line gives the reference picture. The clock has not been advanced, so the
    // first picture was taken before any step.
    about_->qualificationsFader()->hide();
    const QImage without = snapshot();
    QCOMPARE(empty.copy(26, 152, 349, 25), without.copy(26, 152, 349, 25));
    // Both points lie inside the fading line's rectangle. The first is left of the disc; the
    // second is in rows 152 to 176, where the disc and the rectangle overlap.
    QCOMPARE(empty.pixelColor(30, 170), kWindow);
    const QColor disc = empty.pixelColor(200, 160);
    QVERIFY2(disc != kWindow && disc.lightness() > kWindow.lightness(), qPrintable(disc.name()));
}

void TestAboutWindow::stacking() {
    about_->ensureBuilt();
    // Qt keeps sibling widgets in stacking order here, later ones on top, so a lower index means
    // further beneath. Only direct children are listed.
    const QObjectList children = about_->children();
    const auto indexOf = [&](const char* name) {
        return children.indexOf(about_->findChild<QWidget*>(QString::fromLatin1(name)));
    };
    for (const char* text : {"developedBy", "authorName", "profession", "webCaption",
                             "emailCaption", "webLink", "emailLink"}) {
        QVERIFY2(indexOf("disc") < indexOf(text), text);
        QVERIFY2(indexOf(text) < indexOf("qualificationsFader"), text);
    }
    // The header comes above everything checked here. It is wider than the window on both sides:
    // 414 columns from -6 reach 407, while the window ends at 400.
    QVERIFY(indexOf("qualificationsFader") < indexOf("header"));
    QCOMPARE(about_->findChild<QWidget*>(QStringLiteral("header"))->geometry(),
             QRect(-6, 0, 414, 64));
}

void TestAboutWindow::pictures() {
    QVERIFY(showAbout());
    const QImage image = snapshot();
    auto* logo = about_->findChild<QWidget*>(QStringLiteral("logo"));
    auto* disc = about_->findChild<QWidget*>(QStringLiteral("disc"));
    QCOMPARE(logo->geometry(), QRect(54, 10, 306, 45));
    QCOMPARE(disc->geometry(), QRect(148, 72, 105, 105));
    // A screen reader hears the logo as the product's name.
    QAccessibleInterface* logoFace = QAccessible::queryAccessibleInterface(logo);
    QCOMPARE(logoFace->role(), QAccessible::Graphic);
    QCOMPARE(logoFace->text(QAccessible::Name), QStringLiteral("TALVIREN"));
    // The band spans the whole width; the logo's ground is not painted.
    QCOMPARE(image.pixelColor(0, 0), kBand);
    // The band covers rows 0 to 63, so this is its last pixel at the right and the next one
    // checked is the first row below it.
    QCOMPARE(image.pixelColor(400, 63), kBand);
    QCOMPARE(image.pixelColor(0, 64), kWindow);
    // The logo sits inside the header, so its own geometry is relative to that. Its left edge at
    // 54 becomes 48 in the window because the header starts at -6; mapTo() does this conversion.
    const LogoPixels letters =
        logoPixels(image, QRect(logo->mapTo(about_, QPoint()), logo->size()), kBand);
    QCOMPARE(logo->mapTo(about_, QPoint()), QPoint(48, 10));
    QVERIFY(letters.cornersOnBand);
    QVERIFY2(letters.green > 1000, qPrintable(QString::number(letters.green)));
    QCOMPARE(letters.black, 0);
    // The disc's corner matches the window; it is centred horizontally in the window.
    const QColor corner = image.pixelColor(149, 178 - 4);
    QVERIFY(qAbs(corner.red() - 140) <= 3 && qAbs(corner.green() - 132) <= 3);
    // The disc covers columns 148 to 252 and the window 0 to 400; both centres are 200.
    QCOMPARE(disc->geometry().center().x(), about_->rect().center().x());
}

void TestAboutWindow::hoverLook_data() {
    QTest::addColumn<QString>("link");
    QTest::newRow("web") << "webLink";
    QTest::newRow("e-mail") << "emailLink";
}

void TestAboutWindow::hoverLook() {
    QFETCH(QString, link);
    QVERIFY(showAbout());
    auto* label = about_->findChild<LinkLabel*>(link);
    const QRect area = label->geometry();
    const QImage normal = snapshot();
    // Only pixels of exactly this colour are looked for. Blended edge pixels do not count, so the
    // thresholds stay low, and each state must show none of the other state's colour.
    const ColourInk white = inkOfColour(normal, kWhite, area);
    QVERIFY(white.count > 30);
    QCOMPARE(inkOfColour(normal, kHover, area).count, 0);

    enter(label);
    const QImage hovered = snapshot();
    const ColourInk hover = inkOfColour(hovered, kHover, area);
    QVERIFY(hover.count > 30);
    QCOMPARE(inkOfColour(hovered, kWhite, area).count, 0);
    // Underlined: a run of the hover colour about as long as the text; none in white.
    int underline = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        underline = qMax(underline, longestRunOf(hovered, kHover, y, area.left(), area.right()));
    }
    // Integer arithmetic: text 150 pixels wide needs an unbroken run of at least 120. The strokes
    // of single letters are far shorter, so only an underline can reach this.
    QVERIFY2(underline >= white.bounds.width() * 8 / 10, qPrintable(QString::number(underline)));
    // The same placement in both states: the letters stay where they were.
#ifdef Q_OS_WIN
    // Qt for Windows blends text into the window differently: which row of the letters'
    // top edge reaches the exact colour depends on the colour, by one row at most.
    QVERIFY2(qAbs(hover.bounds.top() - white.bounds.top()) <= 1,
             qPrintable(QStringLiteral("%1 / %2").arg(hover.bounds.top()).arg(white.bounds.top())));
#else
    QCOMPARE(hover.bounds.top(), white.bounds.top());
#endif
    QVERIFY(area.contains(hover.bounds));

    leave(label);
    // Leaving must restore the picture exactly, pixel for pixel, not merely bring the white back.
    QCOMPARE(snapshot(), normal);
}

// The points are window coordinates inside each link's rectangle. The web row expects the address
// without its trailing blank.
void TestAboutWindow::linkClickOpensTheAddressOnce_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QUrl>("opened");
    QTest::newRow("web") << "webLink" << QPoint(160, 192)
                         << QUrl(QStringLiteral("https://www.example.org"));
    QTest::newRow("e-mail") << "emailLink" << QPoint(150, 212)
                            << QUrl(QStringLiteral("mailto:varlande@example.org"));
}

void TestAboutWindow::linkClickOpensTheAddressOnce() {
    QFETCH(QString, link);
    QFETCH(QPoint, at);
    QFETCH(QUrl, opened);
    DesktopRecorder desktop;
    QVERIFY(showAbout());
    // Makes sure the point really hits the link, so a moved control fails here and not as a
    // missing address below.
    QCOMPARE(controlAt(about_, at), link);
    clickThroughWindow(about_, Qt::LeftButton, at);
    QCOMPARE(desktop.opened, QList<QUrl>{opened});
    // The list must grow by exactly one entry per click; a link that opened on both press and
    // release would already fail after the first.
    clickThroughWindow(about_, Qt::LeftButton, at);
    QCOMPARE(desktop.opened, (QList<QUrl>{opened, opened}));
    // Lets queued events run first, so a close that was only posted would show up in the checks
    // that follow.
    QCoreApplication::processEvents();
    QVERIFY(about_->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), about_);
}

// One point for each kind of surface, with the name of the topmost control expected there. The
// picture row uses y 149, in the strip between the profession, which ends at 145, and the fading
// line, which starts at 152.
void TestAboutWindow::rightClickCloses_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("control");
    QTest::newRow("background") << QPoint(10, 220) << "window";
    QTest::newRow("credit line") << QPoint(100, 80) << "developedBy";
    QTest::newRow("name over the disc") << QPoint(200, 110) << "authorName";
    QTest::newRow("profession") << QPoint(200, 130) << "profession";
    QTest::newRow("picture") << QPoint(200, 149) << "disc";
    QTest::newRow("fading line") << QPoint(40, 165) << "qualificationsFader";
    QTest::newRow("caption") << QPoint(70, 190) << "webCaption";
    QTest::newRow("web link") << QPoint(160, 192) << "webLink";
    QTest::newRow("e-mail link") << QPoint(150, 212) << "emailLink";
    QTest::newRow("header band") << QPoint(10, 30) << "header";
    QTest::newRow("logo") << QPoint(200, 30) << "logo";
}

// The leading :: below picks the shared helper. Without it the name would resolve to this slot,
// which takes no arguments.
void TestAboutWindow::rightClickCloses() {
    QFETCH(QPoint, at);
    QFETCH(QString, control);
    DesktopRecorder desktop;
    QVERIFY(showAbout());
    ::rightClickCloses(about_, at, control);
    QVERIFY(desktop.opened.isEmpty()); // a right click on a link opens nothing
}

// Uses the same points as the right clicks, so both buttons are tried on the same surfaces.
void TestAboutWindow::leftClickChangesNothing_data() {
    rightClickCloses_data();
}

void TestAboutWindow::leftClickChangesNothing() {
    QFETCH(QPoint, at);
    DesktopRecorder desktop;
    // Must precede the first picture, since the two are compared whole.
    about_->qualificationsFader()->setActive(false); // a still picture to compare
    QVERIFY(showAbout());
    const QImage before = snapshot();
    clickThroughWindow(about_, Qt::LeftButton, at);
    QCoreApplication::processEvents();
    QVERIFY(about_->isVisible());
    // A link under the pointer shows its hover look and has opened its address.
    const bool onLink = controlAt(about_, at).endsWith(QLatin1String("Link"));
    QCOMPARE(desktop.opened.size(), onLink ? 1 : 0);
    // On a link the picture rightly differs, so only its opened address is counted.
    if (!onLink) {
        QCOMPARE(snapshot(), before);
    }
}

void TestAboutWindow::contextMenuKeyCloses_data() {
    addClosingKeyRows();
}

// Fetches no column itself; the rows and the key press both come from the shared helpers, which
// have to agree on the columns.
void TestAboutWindow::contextMenuKeyCloses() {
    QVERIFY(showAbout());
    pressTheRowsKey(about_);
}

// Creates a QApplication first, which widgets, fonts and event delivery require.
QTEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
