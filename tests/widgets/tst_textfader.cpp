// The text fader: its timing and order through the clock seam, the blend against values
// worked out by hand, what it shows in pixels, and what it repaints.

#include "desktop/fonts.h"
#include "widgets/textfader.h"

#include "../support/manualclock.h"
#include "../support/recordingwindow.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

using talviren::TextFader;

namespace {

const QColor kGround(77, 77, 57);

QStringList nineLines() {
    QStringList lines;
    for (int i = 1; i <= 9; ++i) {
        lines << QStringLiteral("Ligne %1").arg(i);
    }
    return lines;
}

// A fader that counts its paint events and the regions they cover.
class CountingFader : public TextFader {
public:
    using TextFader::TextFader;
    int paints = 0;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        painted += event->region();
        TextFader::paintEvent(event);
    }
};

// A plain widget that counts its paint events.
class CountingWidget : public QWidget {
public:
    explicit CountingWidget(QWidget* parent, const QColor& colour = QColor()) : QWidget(parent) {
        if (colour.isValid()) {
            QPalette pal = palette();
            pal.setColor(QPalette::Window, colour);
            setPalette(pal);
            setAutoFillBackground(true);
        }
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

struct Step {
    qint64 at;
    int previous;
    int current;
    int level;
};

// Runs a fader on a manual clock for `steps` steps and notes each.
QList<Step> run(TextFader& fader, ManualClock& clock, int steps) {
    QList<Step> seen;
    int taken = fader.stepCount();
    while (seen.size() < steps && clock.fire()) {
        if (fader.stepCount() != taken) {
            taken = fader.stepCount();
            seen.append({clock.now(), fader.previousIndex(), fader.currentIndex(), fader.level()});
        }
    }
    return seen;
}

} // namespace

class TestTextFader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startsEmptyAndStepsFiveMsAfterActivation();
    void oneCrossFade();
    void holdThenNextLine();
    void linesInOrderAndBackToTheFirst();
    void fullCycleTakes17730ms();
    void showingMidCycleGoesOnWhereItWas();
    void runsWhileHidden();
    void repeatCount();
    void noLinesNoSteps();
    void inactiveTakesNoStep();
    void timerClockStepsWhenTheEventLoopRuns();

    void blend_data();
    void blend();
    void blendOnScreen();
    void showsWhatLiesBeneath();
    void onlyItsRectangleIsRepainted();
    void wrapsCentredAndCut();
    void noAccelerators();

    void readAsALabelOfTheShownLine();
    void toldOncePerChangeOfLine();

private:
    RecordingWindow* window_ = nullptr;
    CountingFader* fader_ = nullptr;
    ManualClock* clock_ = nullptr;
};

void TestTextFader::init() {
    window_ = new RecordingWindow(kGround);
    window_->resize(401, 236);
    fader_ = new CountingFader(window_);
    fader_->setGeometry(26, 152, 349, 25);
    fader_->setFont(talviren::arialFont(13));
    fader_->setColor(Qt::white);
    clock_ = useManualClock(*fader_);
    fader_->setLines(nineLines());
    fader_->setActive(true);
}

void TestTextFader::cleanup() {
    delete window_;
    window_ = nullptr;
}

void TestTextFader::startsEmptyAndStepsFiveMsAfterActivation() {
    QCOMPARE(fader_->currentIndex(), -1);
    QCOMPARE(fader_->level(), 0);
    QCOMPARE(clock_->delays, QList<int>{5});
    // The empty rectangle: only the ground under it.
    const QImage empty = fader_->frame();
    QCOMPARE(empty.pixelColor(0, 0), kGround);
    QCOMPARE(empty.pixelColor(174, 12), kGround);

    QVERIFY(clock_->fire());
    QCOMPARE(clock_->now(), 5);
    QCOMPARE(fader_->previousIndex(), -1);
    QCOMPARE(fader_->currentIndex(), 0);
    QCOMPARE(fader_->level(), 4);
}

void TestTextFader::oneCrossFade() {
    const QList<Step> steps = run(*fader_, *clock_, 25);
    QCOMPARE(steps.size(), 25);
    for (int i = 0; i < 25; ++i) {
        QCOMPARE(steps[i].level, 4 * (i + 1));
        QCOMPARE(steps[i].current, 0);
        QCOMPARE(steps[i].previous, -1);
        QCOMPARE(steps[i].at, 5 + 30 * i);
    }
    // Fully shown 720 ms after the change began.
    QCOMPARE(steps.last().at - steps.first().at, 720);
}

void TestTextFader::holdThenNextLine() {
    run(*fader_, *clock_, 25);
    QCOMPARE(fader_->level(), 100);
    QCOMPARE(clock_->pendingDelay(), 1250);
    const qint64 shownAt = clock_->now();
    const QList<Step> next = run(*fader_, *clock_, 2);
    QCOMPARE(next[0].at - shownAt, 1250);
    QCOMPARE(next[0].previous, 0);
    QCOMPARE(next[0].current, 1);
    QCOMPARE(next[0].level, 4);
    QCOMPARE(next[1].at - next[0].at, 30);
    QCOMPARE(next[1].level, 8);
}

void TestTextFader::linesInOrderAndBackToTheFirst() {
    // The first step of each change: which line comes in, from which.
    QList<QPair<int, int>> changes;
    for (const Step& s : run(*fader_, *clock_, 25 * 11)) {
        if (s.level == 4) {
            changes.append({s.previous, s.current});
        }
    }
    const QList<QPair<int, int>> expected = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5},
                                             {5, 6},  {6, 7}, {7, 8}, {8, 0}, {0, 1}};
    QCOMPARE(changes, expected);
}

void TestTextFader::fullCycleTakes17730ms() {
    const QList<Step> steps = run(*fader_, *clock_, 25 * 10 + 1);
    QList<qint64> changeStarts;
    QList<qint64> fullyShown;
    for (const Step& s : steps) {
        if (s.level == 4) {
            changeStarts.append(s.at);
        } else if (s.level == 100) {
            fullyShown.append(s.at);
        }
    }
    QCOMPARE(changeStarts.size(), 11);
    for (int i = 1; i < changeStarts.size(); ++i) {
        QCOMPARE(changeStarts[i] - changeStarts[i - 1], 1970);
        // Each line stays fully shown for 1250 ms before the next change.
        QCOMPARE(changeStarts[i] - fullyShown[i - 1], 1250);
    }
    QCOMPARE(changeStarts[9] - changeStarts[0], 17730);
    QCOMPARE(steps[25 * 9].current, 0);
}

void TestTextFader::showingMidCycleGoesOnWhereItWas() {
    clock_->runUntil(4321); // line 2 fading in (the third change began at 3945)
    const int current = fader_->currentIndex();
    const int level = fader_->level();
    const int asked = clock_->delays.size();
    QCOMPARE(current, 2);
    QCOMPARE(level, 4 * ((4321 - 3945) / 30 + 1));

    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    window_->hide();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    QCoreApplication::processEvents();
    QCOMPARE(fader_->currentIndex(), current);
    QCOMPARE(fader_->level(), level);
    QCOMPARE(clock_->delays.size(), asked); // no new schedule, no restart
    clock_->fire();
    QCOMPARE(fader_->level(), level + 4);
    // What is on the screen is the frame of that step.
    QCOMPARE(window_->grab().toImage().copy(fader_->geometry()), fader_->frame());
}

void TestTextFader::runsWhileHidden() {
    QVERIFY(!fader_->isVisible());
    clock_->runUntil(10000);
    QCOMPARE(fader_->currentIndex(), 5); // 5 + 5 x 1970 = 9855
    QCOMPARE(fader_->level(), 4 * ((10000 - 9855) / 30 + 1));
}

void TestTextFader::repeatCount() {
    fader_->setLines({QStringLiteral("un"), QStringLiteral("deux")});
    fader_->setRepeatCount(1);
    const QList<Step> steps = run(*fader_, *clock_, 200);
    QCOMPARE(steps.size(), 50);
    QCOMPARE(fader_->currentIndex(), 1);
    QCOMPARE(fader_->level(), 100);
    QVERIFY(!clock_->pending());
}

void TestTextFader::noLinesNoSteps() {
    fader_->setLines({});
    QVERIFY(clock_->fire());
    QCOMPARE(fader_->stepCount(), 0);
    QVERIFY(!clock_->pending());
}

void TestTextFader::inactiveTakesNoStep() {
    clock_->runUntil(100);
    const int level = fader_->level();
    fader_->setActive(false);
    QVERIFY(!clock_->pending());
    QCOMPARE(fader_->level(), level);
    // Active again: a new cycle from the empty rectangle.
    fader_->setActive(true);
    QCOMPARE(fader_->currentIndex(), -1);
    QCOMPARE(clock_->pendingDelay(), 5);
}

void TestTextFader::timerClockStepsWhenTheEventLoopRuns() {
    TextFader fader;
    fader.resize(100, 20);
    fader.setLines(nineLines());
    fader.setActive(true);
    // Past the 5 ms without handling events: the first step waits for the event loop.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20) {
    }
    QCOMPARE(fader.stepCount(), 0);
    QTRY_VERIFY(fader.stepCount() >= 2);
    QCOMPARE(fader.currentIndex(), 0);
}

void TestTextFader::blend_data() {
    QTest::addColumn<QColor>("older");
    QTest::addColumn<QColor>("newer");
    QTest::addColumn<int>("level");
    QTest::addColumn<QColor>("expected");
    // Each part truncated on its own: 50 % of 255 twice is 127 + 127.
    QTest::newRow("white to white at 50")
        << QColor(255, 255, 255) << QColor(255, 255, 255) << 50 << QColor(254, 254, 254);
    // 4 % of 255, 128, 1 = 10.2, 5.12, 0.04.
    QTest::newRow("black to colour at 4")
        << QColor(0, 0, 0) << QColor(255, 128, 1) << 4 << QColor(10, 5, 0);
    // 10 + 73.92, 10 + 73.92, 10 + 54.72.
    QTest::newRow("ground to white at 4")
        << QColor(77, 77, 57) << QColor(255, 255, 255) << 4 << QColor(83, 83, 64);
    // 3.08 + 73.92, 3.08 + 73.92, 2.28 + 54.72: the ground itself loses one.
    QTest::newRow("ground to ground at 4")
        << QColor(77, 77, 57) << QColor(77, 77, 57) << 4 << QColor(76, 76, 56);
    // 134.4 + 10.2, 126.72 + 8.36, 99.84 + 3.48.
    QTest::newRow("at 96") << QColor(255, 209, 87) << QColor(140, 132, 104) << 96
                           << QColor(144, 134, 102);
    QTest::newRow("at 100 the new exactly")
        << QColor(255, 209, 87) << QColor(140, 132, 104) << 100 << QColor(140, 132, 104);
    QTest::newRow("at 0 the old exactly")
        << QColor(255, 209, 87) << QColor(140, 132, 104) << 0 << QColor(255, 209, 87);
}

void TestTextFader::blend() {
    QFETCH(QColor, older);
    QFETCH(QColor, newer);
    QFETCH(int, level);
    QFETCH(QColor, expected);
    // A small picture: the pixels under test, and one left as it was in both pictures.
    QImage oldPicture(3, 2, QImage::Format_RGB32);
    QImage newPicture(3, 2, QImage::Format_RGB32);
    oldPicture.fill(older);
    newPicture.fill(newer);
    oldPicture.setPixelColor(2, 1, Qt::black);
    newPicture.setPixelColor(2, 1, Qt::black);
    const QImage out = TextFader::blend(oldPicture, newPicture, level);
    QCOMPARE(out.size(), QSize(3, 2));
    QCOMPARE(out.pixelColor(0, 0), expected);
    QCOMPARE(out.pixelColor(1, 1), expected);
    QCOMPARE(out.pixelColor(2, 1), QColor(Qt::black));
}

void TestTextFader::blendOnScreen() {
    fader_->setLines({QStringLiteral("IIIIIIIIII")});
    fader_->setFont(talviren::arialFont(24, true));
    clock_->fire();
    QCOMPARE(fader_->level(), 4);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    const QRect place = fader_->geometry();
    const QImage faint = window_->grab().toImage().copy(place);
    run(*fader_, *clock_, 24);
    QCOMPARE(fader_->level(), 100);
    const QImage full = window_->grab().toImage().copy(place);
    // Where the line is drawn fully white, 4 % of it over 96 % of the empty ground; where
    // it leaves the ground, the ground's two truncated parts.
    int white = 0;
    int ground = 0;
    for (int y = 0; y < full.height(); ++y) {
        for (int x = 0; x < full.width(); ++x) {
            const QColor c = full.pixelColor(x, y);
            if (c == QColor(Qt::white)) {
                ++white;
                QCOMPARE(faint.pixelColor(x, y), QColor(83, 83, 64));
            } else if (c == kGround) {
                ++ground;
                QCOMPARE(faint.pixelColor(x, y), QColor(76, 76, 56));
            }
        }
    }
    QVERIFY2(white > 100, qPrintable(QString::number(white)));
    QVERIFY(ground > 5000);
}

void TestTextFader::showsWhatLiesBeneath() {
    // A sibling below the fader covers its left half; one above it is not part of it.
    auto* below = new CountingWidget(window_, QColor(200, 40, 40));
    below->setGeometry(0, 140, 200, 60);
    below->stackUnder(fader_);
    auto* above = new CountingWidget(window_, QColor(20, 200, 20));
    above->setGeometry(360, 140, 40, 60);
    above->raise();
    fader_->setLines({QStringLiteral("x")});
    run(*fader_, *clock_, 25);
    const QImage frame = fader_->frame();
    QCOMPARE(frame.pixelColor(2, 2), QColor(200, 40, 40)); // window x 28
    QCOMPARE(frame.pixelColor(340, 2), kGround);           // window x 366, under `above`
    QCOMPARE(frame.pixelColor(200, 20), kGround);          // window x 226
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    const QImage shown = window_->grab().toImage();
    QCOMPARE(shown.pixelColor(28, 154), QColor(200, 40, 40));
    QCOMPARE(shown.pixelColor(366, 154), QColor(20, 200, 20)); // `above` stays on top
}

void TestTextFader::onlyItsRectangleIsRepainted() {
    auto* sibling = new CountingWidget(window_, QColor(10, 10, 10));
    sibling->setGeometry(10, 10, 50, 50);
    auto* under = new CountingWidget(window_); // see-through, beneath the fader
    under->setGeometry(100, 140, 100, 50);
    under->stackUnder(fader_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    QCoreApplication::processEvents();
    sibling->paints = 0;
    under->paints = 0;
    for (int i = 1; i <= 3; ++i) {
        fader_->paints = 0;
        fader_->painted = QRegion();
        clock_->fire();
        QTRY_COMPARE(fader_->paints, 1);
        QCOMPARE(fader_->painted, QRegion(fader_->rect()));
    }
    QCoreApplication::processEvents();
    QCOMPARE(sibling->paints, 0);
    QCOMPARE(under->paints, 0);
}

void TestTextFader::wrapsCentredAndCut() {
    fader_->setLines({QStringLiteral("une ligne bien trop longue pour tenir sur une seule ligne "
                                     "du cadre de la ligne qui s' efface")});
    run(*fader_, *clock_, 25);
    const QImage frame = fader_->frame();
    // Rows with ink: two bands of text, the block centred, cut at the top and bottom.
    QList<int> inkRows;
    int left = frame.width();
    int right = -1;
    for (int y = 0; y < frame.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.pixelColor(x, y) != kGround) {
                ink = true;
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
        if (ink) {
            inkRows.append(y);
        }
    }
    QVERIFY(!inkRows.isEmpty());
    int gaps = 0;
    for (int i = 1; i < inkRows.size(); ++i) {
        gaps += inkRows[i] - inkRows[i - 1] > 1 ? 1 : 0;
    }
    QCOMPARE(gaps, 1);                                                     // two lines of text
    QVERIFY(inkRows.first() <= 1 || inkRows.last() >= frame.height() - 2); // cut off
    QVERIFY2(qAbs((left + right) / 2 - frame.width() / 2) <= 3,
             qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
}

void TestTextFader::noAccelerators() {
    const auto inkWidth = [&](const QString& text) {
        fader_->setLines({text});
        run(*fader_, *clock_, 25);
        const QImage frame = fader_->frame();
        int left = frame.width();
        int right = -1;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                if (frame.pixelColor(x, y) != kGround) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            }
        }
        return right - left;
    };
    // The ampersand is drawn as itself, so it takes room of its own.
    const int withAmpersand = inkWidth(QStringLiteral("R&D"));
    const int without = inkWidth(QStringLiteral("RD"));
    QVERIFY2(withAmpersand > without + 4,
             qPrintable(QStringLiteral("%1 %2").arg(withAmpersand).arg(without)));
}

// A screen reader sees a label whose name and text are the line now fully shown; while the
// next line fades in, the one shown last.
void TestTextFader::readAsALabelOfTheShownLine() {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(fader_);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    const auto read = [iface] {
        QAccessibleTextInterface* text = iface->textInterface();
        const QString name = iface->text(QAccessible::Name);
        return text && text->text(0, text->characterCount()) == name ? name : QStringLiteral("?");
    };
    QCOMPARE(read(), QString()); // the empty rectangle
    run(*fader_, *clock_, 24);
    QCOMPARE(fader_->level(), 96);
    QCOMPARE(read(), QString()); // the first line still fading in
    run(*fader_, *clock_, 1);
    QCOMPARE(read(), QStringLiteral("Ligne 1"));
    run(*fader_, *clock_, 24);
    QCOMPARE(fader_->currentIndex(), 1);
    QCOMPARE(read(), QStringLiteral("Ligne 1"));
    run(*fader_, *clock_, 1);
    QCOMPARE(read(), QStringLiteral("Ligne 2"));
    fader_->setLines({QStringLiteral("Autre")});
    QCOMPARE(read(), QString());
}

// Assistive tools are told once per line, when it is fully shown, not at every step; over
// the nine lines and back to the first, ten times. (Offscreen, Qt has no bridge that would
// pass the name change on; the fader tells both at the one place, and the end-to-end test
// hears them over AT-SPI.)
void TestTextFader::toldOncePerChangeOfLine() {
    QStringList names;
    QList<int> levels;
    connect(fader_, &TextFader::shownLineChanged, this, [&](const QString& line) {
        names << line;
        levels << fader_->level();
    });
    run(*fader_, *clock_, 10 * 25);
    QCOMPARE(fader_->stepCount(), 250);
    QStringList expected = nineLines();
    expected << expected.first();
    QCOMPARE(names, expected);
    QCOMPARE(levels, QList<int>(10, 100));
    // New lines: the rectangle is empty again, and said so once.
    fader_->setLines({QStringLiteral("Autre")});
    QCOMPARE(names.size(), 11);
    QCOMPARE(names.last(), QString());
}

QTEST_MAIN(TestTextFader)
#include "tst_textfader.moc"
