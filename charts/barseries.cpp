/*
 * Stores one series' points and look and derives the mark texts from them. Mutators store the new
 * data first and then emit changed(), so a listener already reads the new state. Those that
 * compare first stay silent when nothing differs.
 */
#include "charts/barseries.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace talviren {

BarSeries::BarSeries(QObject* parent) : QObject(parent) {}

BarSeries::~BarSeries() = default;

void BarSeries::setSettings(const BarSeriesSettings& settings) {
    if (settings == settings_)
        return;
    settings_ = settings;
    Q_EMIT changed();
}

void BarSeries::clear() {
    if (points_.isEmpty())
        return;
    points_.clear();
    Q_EMIT changed();
}

// Each call emits changed(); setPoints() loads many points with one signal.
int BarSeries::add(double value, const QString& label, const QColor& color) {
    points_.append(BarPoint{label, value, color});
    Q_EMIT changed();
    return count() - 1;
}

void BarSeries::setPoints(const QList<BarPoint>& points) {
    if (points == points_)
        return;
    points_ = points;
    Q_EMIT changed();
}

// Function objects cannot be compared, so this overload emits even when nothing differs.
void BarSeries::setPoints(const QList<BarPoint>& points, MarkTextFunction markText) {
    points_ = points;
    markText_ = std::move(markText);
    Q_EMIT changed();
}

const BarPoint& BarSeries::point(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("bar series point index out of range");
    return points_.at(index);
}

// Magnitudes keep negative values from cancelling positive ones: 3 and -1 give 75 and 25.
double BarSeries::percent(int index) const {
    const double magnitude = std::fabs(point(index).value);
    double total = 0.0;
    for (const BarPoint& p : points_)
        total += std::fabs(p.value);
    if (total == 0.0)
        return 100.0;
    return magnitude * 100.0 / total;
}

QString BarSeries::markText(int index) const {
    // An installed function overrides the style and gets the whole series, so it may combine
    // several points.
    if (markText_)
        return markText_(*this, index);
    if (settings_.marks.style == MarkStyle::Value)
        return trimmedNumberText(point(index).value, 3);
    return trimmedNumberText(percent(index), 2) + QStringLiteral(" %");
}

void BarSeries::setMarkTextFunction(MarkTextFunction function) {
    markText_ = std::move(function);
    Q_EMIT changed();
}

// Signal connections stay with the original, so the copy needs its own.
std::unique_ptr<BarSeries> BarSeries::clone() const {
    auto copy = std::make_unique<BarSeries>();
    copy->settings_ = settings_;
    copy->points_ = points_;
    copy->markText_ = markText_;
    return copy;
}

bool BarSeries::hasSameContent(const BarSeries& other) const {
    return settings_ == other.settings_ && points_ == other.points_;
}

QString trimmedNumberText(double value, int decimals) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', decimals);
    const QString separator = locale.decimalPoint();
    const qsizetype dot = text.indexOf(separator);
    // With two decimals, 12.50 becomes 12.5 and 3.00 loses its separator too. Text without a
    // separator keeps its zeros, so 100 stays 100.
    if (dot >= 0) {
        qsizetype end = text.size();
        while (end > dot + separator.size() && text.at(end - 1) == locale.zeroDigit().at(0))
            --end;
        if (end == dot + separator.size())
            end = dot;
        text.truncate(end);
    }
    // "-0" after rounding reads "0".
    if (text == locale.negativeSign() + locale.zeroDigit())
        text = locale.zeroDigit();
    return text;
}

} // namespace talviren
