#pragma once
// A text-fading label: shows the lines of a list one at a time in a fixed rectangle,
// changing from one to the next by a cross-fade, in list order and back to the first.
// A change is a series of steps FadeDelay ms apart, the fade level rising by FadeStep
// percentage points at each (the first step comes at once); at level L each pixel's red,
// green and blue are the truncated L % of the rectangle drawn with the new line plus the
// truncated (100 - L) % of the rectangle drawn with the old one. At level 100 the line
// stays for LineDelay ms, then the next change begins. An active fader takes its first
// step 5 ms after it is made active (or when the event loop first runs) and keeps going
// whether it is shown or not; showing it never restarts it. The rectangle has no
// background of its own: what lies beneath it in its parent shows through. Each step is
// composed off-screen (background, old line, new line, blend) and put on the screen in one
// piece, repainting the fader's rectangle only. Text is centred, wrapped at word
// boundaries, cut at the edges, with no accelerator processing. The steps are driven by a
// FaderClock, a seam through which tests run the fader without waiting.
// Assistive tools see a label whose name (and text) is the line now fully shown; while the
// next line fades in it is still the line that was fully shown last. They are told once
// per change of that line (a name change), never once per step.

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace talviren {

// Calls a function once after a delay, on the GUI thread.
class FaderClock {
public:
    virtual ~FaderClock() = default;
    // Calls `due` once, `milliseconds` from now; a call still pending is dropped.
    virtual void callAfter(int milliseconds, std::function<void()> due) = 0;
    // Drops the pending call, if any.
    virtual void cancel() = 0;
};

class TextFader : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList lines READ lines WRITE setLines)
    Q_PROPERTY(bool active READ isActive WRITE setActive)
    Q_PROPERTY(int lineDelay READ lineDelay WRITE setLineDelay)
    Q_PROPERTY(int fadeDelay READ fadeDelay WRITE setFadeDelay)
    Q_PROPERTY(int fadeStep READ fadeStep WRITE setFadeStep)
    Q_PROPERTY(int repeatCount READ repeatCount WRITE setRepeatCount)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)

public:
    // Delay from activation to the first step.
    static constexpr int kStartDelay = 5;

    explicit TextFader(QWidget* parent = nullptr);
    ~TextFader() override;

    // The lines shown in turn. Setting them starts again from an empty rectangle.
    void setLines(const QStringList& lines);
    QStringList lines() const { return lines_; }
    // An active fader runs its cycle; making it inactive stops it where it is.
    void setActive(bool active);
    bool isActive() const { return active_; }
    void setLineDelay(int milliseconds) { lineDelay_ = qMax(0, milliseconds); }
    int lineDelay() const { return lineDelay_; }
    void setFadeDelay(int milliseconds) { fadeDelay_ = qMax(0, milliseconds); }
    int fadeDelay() const { return fadeDelay_; }
    // Percentage points per step, 1 to 100.
    void setFadeStep(int points) { fadeStep_ = qBound(1, points, 100); }
    int fadeStep() const { return fadeStep_; }
    // How many times the list is shown; 0 repeats it without end. When the count is
    // reached the last line stays.
    void setRepeatCount(int count) { repeatCount_ = qMax(0, count); }
    int repeatCount() const { return repeatCount_; }
    // The text colour; the font is the widget's font().
    void setColor(const QColor& color);
    QColor color() const { return color_; }
    // Horizontal placement of the text (centred by default); the text block is always
    // centred vertically.
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return alignment_; }
    // Breaks a line wider than the rectangle at word boundaries (on by default).
    void setWordWrap(bool wrap);
    bool wordWrap() const { return wordWrap_; }

    // Replaces what drives the steps (a QTimer by default) and, if active, starts the
    // cycle again from an empty rectangle as on activation.
    void setClock(std::unique_ptr<FaderClock> clock);

    // The line fading in or shown (-1 before the first step), the one fading out (-1 for
    // the empty rectangle), and the fade level, 0 to 100.
    int currentIndex() const { return current_; }
    int previousIndex() const { return previous_; }
    int level() const { return level_; }
    // How many steps have been taken since activation.
    int stepCount() const { return steps_; }
    // The line fully shown now, or while the next one fades in the one fully shown last:
    // what assistive tools read. -1 (an empty text) until the first line is fully shown.
    int shownIndex() const;
    QString shownLine() const;

    // Takes the next step at once (what the clock calls).
    void step();

    // The cross-fade of two pictures of the same size at fade level `level` (0 to 100):
    // each of red, green and blue is trunc(level % of the new) + trunc((100 - level) % of
    // the old). The result is opaque.
    static QImage blend(const QImage& oldPicture, const QImage& newPicture, int level);

    // The picture the fader puts on the screen now, at the given device pixel ratio.
    QImage frame(qreal devicePixelRatio = 1.0);

Q_SIGNALS:
    // shownLine() has changed; assistive tools have been told (their name change).
    void shownLineChanged(const QString& line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Tells assistive tools that the line they read is now `before` no longer.
    void announceShownLine(const QString& before);
    void restart();
    void schedule(int milliseconds);
    QImage background(qreal devicePixelRatio);
    QImage withLine(int index, qreal devicePixelRatio);
    void forgetPictures();

    QStringList lines_;
    bool active_ = false;
    int lineDelay_ = 1250;
    int fadeDelay_ = 30;
    int fadeStep_ = 4;
    int repeatCount_ = 0;
    QColor color_{Qt::black};
    Qt::Alignment alignment_ = Qt::AlignHCenter;
    bool wordWrap_ = true;
    std::unique_ptr<FaderClock> clock_;

    int current_ = -1;
    int previous_ = -1;
    int level_ = 0;
    int steps_ = 0;
    int passes_ = 0; // completed passes through the list

    QImage background_;        // what lies under the rectangle
    QImage oldPicture_;        // background with the old line
    QImage newPicture_;        // background with the new line
    int oldPictureIndex_ = -2; // the line oldPicture_ shows (-2: none made)
    int newPictureIndex_ = -2;
};

} // namespace talviren
