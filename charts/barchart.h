#pragma once
// A 3D bar chart: chart settings (ChartSettings) and the bar series it owns (BarSeries).
// One drawing path, render(), serves the screen and paper: it lays the chart out once in a
// box of logical pixels (chartlayout.h) and hands that layout to the painters of its parts
// (chartpainters.h), on any paint device, so a caller that scales the painter gets the
// chart of that logical size on paper. The geometry render() uses is public, so that tests
// can sample the pixels it places.
//
// The chart only displays. A button press (any button, single or double click) is
// reported by mouseDown(); the wheel by mouseWheel() with a handled flag. It has no
// context menu of its own: a right click goes on to the parent window's context menu.
// It takes the keyboard focus from Tab or setFocus(), never from a click. A failure while
// painting is reported once, after the paint, through the default failure presenter; the
// same failure again is not reported until a paint has succeeded.

#include "charts/barseries.h"
#include "charts/chartlayout.h"
#include "charts/chartsettings.h"

#include <QRectF>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;
class QWheelEvent;

namespace talviren {

class BarChart : public QWidget {
    Q_OBJECT
public:
    explicit BarChart(QWidget* parent = nullptr);
    ~BarChart() override;

    // Chart-level settings; a change repaints.
    const ChartSettings& settings() const { return settings_; }
    void setSettings(const ChartSettings& settings);
    // Copies every chart-level setting of other, none of its series.
    void copySettingsFrom(const BarChart& other);

    QColor panelColor() const { return settings_.panelColor; }
    void setPanelColor(const QColor& color);
    QColor bottomAxisLabelColor() const { return settings_.bottomAxis.labelColor; }
    void setBottomAxisLabelColor(const QColor& color);
    QString titleText() const { return settings_.title.text; }
    void setTitleText(const QString& text);

    // Series, drawn in their order. The chart owns them; a change of a series repaints.
    BarSeries* addSeries(std::unique_ptr<BarSeries> series);
    BarSeries* series(int index) const; // nullptr outside 0..seriesCount() - 1
    int seriesCount() const { return static_cast<int>(series_.size()); }
    // Removes and destroys every series, one after the other.
    void removeAllSeries();

    // Draws the whole chart into target (logical pixels) on the painter's device.
    void render(QPainter& painter, const QRectF& target) const;
    // Lays the chart out at layoutSize logical pixels and scales that picture to fill box
    // (device units of the painter's current transform): the chart on paper is the chart
    // of layoutSize pixels on screen.
    void renderScaled(QPainter& painter, const QSizeF& layoutSize, const QRectF& box) const;

    ChartGeometry chartGeometry(const QRectF& bounds) const;
    ChartGeometry chartGeometry() const { return chartGeometry(QRectF(rect())); }
    BarGeometry barGeometry(int series, int index, const QRectF& bounds) const;
    BarGeometry barGeometry(int series, int index) const {
        return barGeometry(series, index, QRectF(rect()));
    }

    // "<label> <mark text>" for each point of the first series, joined by "; ".
    QString pointsDescription() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // A mouse button went down over the chart (a double click's second press included).
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    // A wheel event reached the chart. Connect directly and set *handled to true to swallow
    // it (accepted, not passed on); otherwise it is ignored and goes on to the parent.
    void mouseWheel(QWheelEvent* event, bool* handled);
    // Settings or series changed (after the repaint has been asked for).
    void contentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    ChartLayout layout(const QSizeF& size) const { return layoutChart(settings_, series_, size); }
    void onContentChanged();
    void reportPaintFailure();

    ChartSettings settings_;
    BarSeriesList series_;
    QString pendingPaintFailure_;  // recorded by a paint, reported once it is over
    QString reportedPaintFailure_; // not reported again until a paint succeeds
};

} // namespace talviren
