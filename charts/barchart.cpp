/*
 * Holds the chart's settings and owned series and turns them into pixels, accessible texts and
 * signals. Changes to either end in onContentChanged(), which asks for a repaint, refreshes the
 * accessible texts and then tells listeners. No layout is kept: a paint and a geometry query each
 * compute one from the current content. A paint that throws leaves its message in the failure
 * strings, and a queued call shows it later.
 */
#include "charts/barchart.h"

#include "charts/chartpainters.h"
#include "desktop/failure.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QWheelEvent>

#include <utility>

namespace talviren {
namespace {

// Saves the painter's state and restores it when it goes out of scope.
class PainterSaver {
public:
    explicit PainterSaver(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~PainterSaver() { painter_.restore(); }
    // A copy would call restore() a second time for one save().
    PainterSaver(const PainterSaver&) = delete;
    PainterSaver& operator=(const PainterSaver&) = delete;

private:
    QPainter& painter_;
};

} // namespace

BarChart::BarChart(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
    // Qt does not clear the background before a paint, so render() has to cover the whole widget
    // or old pixels show through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    onContentChanged();
}

BarChart::~BarChart() = default;

void BarChart::setSettings(const ChartSettings& settings) {
    // Equal settings cause no repaint and no signal, so a contentChanged() handler that writes the
    // same values back does not recurse.
    if (settings == settings_)
        return;
    settings_ = settings;
    onContentChanged();
}

void BarChart::copySettingsFrom(const BarChart& other) {
    setSettings(other.settings_);
}

void BarChart::setPanelColor(const QColor& color) {
    if (color == settings_.panelColor)
        return;
    settings_.panelColor = color;
    onContentChanged();
}

void BarChart::setBottomAxisLabelColor(const QColor& color) {
    if (color == settings_.bottomAxis.labelColor)
        return;
    settings_.bottomAxis.labelColor = color;
    onContentChanged();
}

void BarChart::setTitleText(const QString& text) {
    if (text == settings_.title.text)
        return;
    settings_.title.text = text;
    onContentChanged();
}

// Takes ownership; the returned pointer dangles once removeAllSeries() or the chart's destruction
// deletes the series. A null series adds nothing and sends no signal.
BarSeries* BarChart::addSeries(std::unique_ptr<BarSeries> series) {
    if (!series)
        return nullptr;
    BarSeries* added = series.get();
    connect(added, &BarSeries::changed, this, &BarChart::onContentChanged);
    series_.push_back(std::move(series));
    onContentChanged();
    return added;
}

BarSeries* BarChart::series(int index) const {
    if (index < 0 || index >= seriesCount())
        return nullptr;
    return series_[static_cast<std::size_t>(index)].get();
}

void BarChart::removeAllSeries() {
    if (series_.empty())
        return;
    while (!series_.empty())
        series_.erase(series_.begin());
    onContentChanged();
}

// With the values 3 (North) and -1 (South) and percent marks this gives "North 75 %; South 25 %".
QString BarChart::pointsDescription() const {
    const BarSeries* first = series(0);
    if (!first)
        return QString();
    QStringList parts;
    for (int i = 0; i < first->count(); ++i)
        parts << first->point(i).label + QLatin1Char(' ') + first->markText(i);
    return parts.join(QStringLiteral("; "));
}

QSize BarChart::sizeHint() const {
    return QSize(240, 320);
}

// update() only schedules a paint, so several changes in a row can share one. The description
// needs the mark texts of the first series, so an installed mark text function also runs here,
// outside painting.
void BarChart::onContentChanged() {
    update();
    setAccessibleName(settings_.title.text);
    setAccessibleDescription(pointsDescription());
    Q_EMIT contentChanged();
}

// ---------------------------------------------------------------------------------------
// Geometry and drawing

ChartGeometry BarChart::chartGeometry(const QRectF& bounds) const {
    ChartGeometry g = layout(bounds.size()).chart;
    // The layout starts at (0, 0); with bounds at (10, 20) a zero line at 190 is returned as 210.
    const QPointF offset = bounds.topLeft();
    if (!g.titleBand.isNull())
        g.titleBand.translate(offset);
    g.plot.translate(offset);
    g.frontPlane.translate(offset);
    g.zeroY += offset.y();
    return g;
}

BarGeometry BarChart::barGeometry(int seriesIndex, int index, const QRectF& bounds) const {
    // Lays out the whole chart for a single bar, so a loop over the bars repeats that work each
    // time.
    BarGeometry g = layout(bounds.size()).bar(seriesIndex, index);
    if (!g.valid)
        return g;
    const QPointF offset = bounds.topLeft();
    g.front.translate(offset);
    g.top.translate(offset);
    g.side.translate(offset);
    g.back.translate(offset);
    g.mark.translate(offset);
    if (!g.arrow.isNull())
        g.arrow.translate(offset);
    g.label.translate(offset);
    g.zeroY += offset.y();
    return g;
}

void BarChart::render(QPainter& painter, const QRectF& target) const {
    if (target.width() <= 0 || target.height() <= 0)
        return;
    const PainterSaver saver(painter);
    const ChartLayout chart = layout(target.size());
    painter.translate(target.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::NoPen);
    paintPanelAndTitle(painter, settings_, chart);
    paintBars(painter, series_, chart);
    // Marks come after the bars of all series, so a neighbouring bar cannot cover them.
    paintMarks(painter, series_, chart);
    paintCaptions(painter, settings_, series_, chart);
}

void BarChart::renderScaled(QPainter& painter, const QSizeF& layoutSize, const QRectF& box) const {
    if (layoutSize.width() <= 0 || layoutSize.height() <= 0)
        return;
    const PainterSaver saver(painter);
    painter.translate(box.topLeft());
    // The two factors are independent: a 240 x 320 layout in a 1200 x 1600 box is scaled by 5 both
    // ways, while a box of other proportions stretches the picture.
    painter.scale(box.width() / layoutSize.width(), box.height() / layoutSize.height());
    render(painter, QRectF(QPointF(0, 0), layoutSize));
}

// ---------------------------------------------------------------------------------------
// Events

void BarChart::paintEvent(QPaintEvent*) {
    // A failure while painting is only recorded here: the error box's nested event loop
    // would repaint the chart from inside this paint, and fail again.
    QString failure;
    {
        // The inner scope ends the painter before the failure is handled.
        QPainter painter(this);
        try {
            render(painter, QRectF(rect()));
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failure = QStringLiteral("Erreur inconnue");
        }
    }
    if (failure.isNull()) {
        reportedPaintFailure_.clear(); // a later failure is news again
        return;
    }
    // Reported once, after painting; the same failure painting after painting is not
    // reported again until a paint succeeds.
    if (failure == reportedPaintFailure_ || failure == pendingPaintFailure_)
        return;
    // A non-null pending text also means that a report is queued. If failure B follows A before it
    // runs, B replaces A and the one queued call shows B.
    const bool queued = !pendingPaintFailure_.isNull();
    pendingPaintFailure_ = failure;
    if (!queued)
        QMetaObject::invokeMethod(this, &BarChart::reportPaintFailure, Qt::QueuedConnection);
}

void BarChart::reportPaintFailure() {
    const QString failure = std::exchange(pendingPaintFailure_, QString());
    if (failure.isNull())
        return;
    // Set before presenting, because paints during the error box's event loop can meet the same
    // failure and must find it already reported.
    reportedPaintFailure_ = failure;
    presentFailure(failure);
}

void BarChart::mousePressEvent(QMouseEvent* event) {
    event->accept();
    guarded([&] {
        Q_EMIT mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    });
}

void BarChart::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click arrives as this event only.
    event->accept();
    guarded([&] {
        Q_EMIT mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    });
}

void BarChart::wheelEvent(QWheelEvent* event) {
    bool handled = false;
    guarded([&] { Q_EMIT mouseWheel(event, &handled); });
    event->setAccepted(handled);
}

} // namespace talviren
