/*
 * Holds a bar chart's points and settings, and works out a bar's colour, share and mark text on
 * request. Setters store the new state before emitting changed(), so a directly connected slot
 * reads the new values. Built-in lookups by index go through point(), which throws on a bad index.
 */
#include "widgets/barseries.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace talviren {

BarSeries::BarSeries(QObject* parent) : QObject(parent) {}

BarSeries::~BarSeries() = default;

void BarSeries::setSettings(const BarSeriesSettings& settings) {
    if (settings == m_settings)
        return;
    m_settings = settings;
    Q_EMIT changed();
}

void BarSeries::clear() {
    if (m_points.isEmpty())
        return;
    m_points.clear();
    Q_EMIT changed();
}

int BarSeries::add(double value, const QString& label, const QColor& color) {
    m_points.append(BarPoint{label, value, color});
    Q_EMIT changed();
    return count() - 1;
}

void BarSeries::setPoints(const QList<BarPoint>& points) {
    if (points == m_points)
        return;
    m_points = points;
    Q_EMIT changed();
}

void BarSeries::setPoints(const QList<BarPoint>& points, MarkTextFunction markText) {
    // Points and function are both in place before the single signal, which is emitted even for
    // identical points.
    m_points = points;
    m_markText = std::move(markText);
    Q_EMIT changed();
}

const BarPoint& BarSeries::point(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("bar series point index out of range");
    return m_points.at(index);
}

QColor BarSeries::pointColor(int index) const {
    const QColor& own = point(index).color;
    return own.isValid() ? own : m_settings.color;
}

double BarSeries::percent(int index) const {
    // Read before the sum, so a bad index throws even when the total is zero. Magnitudes keep
    // negatives from cancelling: 1 and -3 give 25 and 75.
    const double magnitude = std::fabs(point(index).value);
    double total = 0.0;
    for (const BarPoint& p : m_points)
        total += std::fabs(p.value);
    if (total == 0.0)
        return 100.0;
    return magnitude * 100.0 / total;
}

QString BarSeries::markText(int index) const {
    // A set function overrides the mark style and gets the index unchecked.
    if (m_markText)
        return m_markText(*this, index);
    switch (m_settings.marks.style) {
    case MarkStyle::Value:
        return trimmedNumberText(point(index).value, 3);
    case MarkStyle::Label:
        return point(index).label;
    case MarkStyle::Percent:
        break;
    }
    return trimmedNumberText(percent(index), 2) + QStringLiteral(" %");
}

void BarSeries::setMarkTextFunction(MarkTextFunction function) {
    m_markText = std::move(function);
    Q_EMIT changed();
}

std::unique_ptr<BarSeries> BarSeries::clone() const {
    // Members are written directly, so the copy emits no changed(); it has no parent and belongs
    // to the caller.
    auto copy = std::make_unique<BarSeries>();
    copy->m_settings = m_settings;
    copy->m_points = m_points;
    copy->m_markText = m_markText;
    return copy;
}

bool BarSeries::hasSameContent(const BarSeries& other) const {
    // The mark text function takes no part in the comparison.
    return m_settings == other.m_settings && m_points == other.m_points;
}

QString trimmedNumberText(double value, int decimals) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', decimals);
    const QString separator = locale.decimalPoint();
    const qsizetype dot = text.indexOf(separator);
    // Zeros are cut only after a separator, so 100 with no decimals stays whole; 2.500 becomes 2.5
    // and 3.000 becomes 3.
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
