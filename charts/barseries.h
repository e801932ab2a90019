#pragma once
// One bar series of a BarChart: its look (bar width, marks) as a copyable value, and its
// points (label, value, colour). The series tells its chart when anything changes (signal
// changed()), so the chart repaints. clone() makes an independent copy with the same
// settings, mark text and points, which is how a chart's content is carried into another
// chart.
//
// Every bar is drawn the same way: a 3D box in its point's colour without outline, its top
// and side not darkened, its front face shading from white at the bar's foot (the zero
// line) to the point's colour at its end. Every bar has a mark: a box with a one-pixel
// frame, joined to the bar's end by a line.

#include "desktop/fonts.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace talviren {

enum class MarkStyle {
    Value,   // the point's value
    Percent, // the point's share of the sum of the magnitudes
};

struct MarkSettings {
    MarkStyle style = MarkStyle::Percent;
    QColor backgroundColor = QColor(255, 255, 225);
    QColor frameColor = QColor(0, 0, 0);
    QFont font = arialFont(11);
    QColor fontColor = QColor(0, 0, 0);
    int arrowLength = 8; // pixels between the bar's end and the mark box; 0: no line
    QColor arrowColor = QColor(0, 0, 0);

    bool operator==(const MarkSettings&) const = default;
};

struct BarSeriesSettings {
    int barWidthPercent = 70; // of the room per bar
    MarkSettings marks;

    bool operator==(const BarSeriesSettings&) const = default;
};

struct BarPoint {
    QString label;
    double value = 0.0;
    QColor color;

    bool operator==(const BarPoint&) const = default;
};

class BarSeries : public QObject {
    Q_OBJECT
public:
    // The text of one point's mark: the series and the point's index.
    using MarkTextFunction = std::function<QString(const BarSeries&, int index)>;

    explicit BarSeries(QObject* parent = nullptr);
    ~BarSeries() override;

    const BarSeriesSettings& settings() const { return settings_; }
    void setSettings(const BarSeriesSettings& settings);

    // Points. Indexes run from 0 to count() - 1; point() throws std::out_of_range outside.
    void clear();
    // Appends a point and returns its index.
    int add(double value, const QString& label, const QColor& color);
    // Replaces all points at once (one change).
    void setPoints(const QList<BarPoint>& points);
    // Replaces all points and the mark text function at once (one change).
    void setPoints(const QList<BarPoint>& points, MarkTextFunction markText);
    int count() const { return static_cast<int>(points_.size()); }
    bool isEmpty() const { return points_.isEmpty(); }
    const BarPoint& point(int index) const;
    const QList<BarPoint>& points() const { return points_; }
    // The colour the point is drawn in.
    QColor pointColor(int index) const { return point(index).color; }

    // The point's share of |v0| + |v1| + ... in percent; 100 when all values are zero.
    double percent(int index) const;
    // The mark of a point: the installed function's text, else the text of the mark style.
    QString markText(int index) const;
    // An empty function restores the style's own text.
    void setMarkTextFunction(MarkTextFunction function);
    const MarkTextFunction& markTextFunction() const { return markText_; }

    // A copy with the same settings, mark text function and points, and no parent.
    std::unique_ptr<BarSeries> clone() const;

    // Same settings and same points (the mark text functions are not compared).
    bool hasSameContent(const BarSeries& other) const;

Q_SIGNALS:
    void changed();

private:
    BarSeriesSettings settings_;
    QList<BarPoint> points_;
    MarkTextFunction markText_;
};

// A number with at most `decimals` decimals, trailing zeros and a bare separator dropped,
// no thousands separator, in the default locale's decimal separator.
QString trimmedNumberText(double value, int decimals);

} // namespace talviren
