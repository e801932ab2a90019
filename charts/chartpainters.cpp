/*
 * Turns a computed ChartLayout into fills, polygons and text, taking the positions as given.
 * Series and layout are walked with the same [series][point] indices, so the layout must come from
 * these series with their present points. The functions share the painter's state: whichever sets
 * a pen for text takes it away again, because the boxes are drawn as shapes without an outline.
 */
#include "charts/chartpainters.h"

#include "desktop/gradientbands.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace talviren {
namespace {

// The front face's brush: white at the foot of the bar (the zero line), its colour at its
// end.
QBrush frontBrush(const BarGeometry& g, const QColor& color) {
    // A hanging bar has its foot at the top edge, a standing one at the bottom: with a front from
    // y 40 to y 100, a standing bar goes from white at 100 to its colour at 40.
    const double foot = g.hanging ? g.front.top() : g.front.bottom();
    const double tip = g.hanging ? g.front.bottom() : g.front.top();
    QLinearGradient gradient(QPointF(0, foot), QPointF(0, tip));
    gradient.setColorAt(0, QColor(255, 255, 255));
    gradient.setColorAt(1, color);
    return QBrush(gradient);
}

void paintBox(QPainter& painter, const BarGeometry& g, const QColor& color, double depth) {
    if (depth > 0) {
        painter.setBrush(color);
        painter.drawRect(g.back);
        painter.drawPolygon(g.top);
        painter.drawPolygon(g.side);
    }
    // A value of zero has a front without height, where the two ends of the gradient would
    // coincide.
    if (g.front.height() > 0 && g.front.width() > 0) {
        const QBrush front = frontBrush(g, color);
        if (paintsGradients(painter)) {
            painter.setBrush(front);
            painter.drawRect(g.front);
        } else {
            QPainterPath face;
            face.addRect(g.front);
            fillWithBands(painter, face, front);
        }
    }
}

// A one-pixel frame around the fill, unless the box is too small to show both.
void fillFramed(QPainter& painter, const QRectF& box, const QColor& fill, const QColor& frame) {
    // A box 2 pixels wide would have 2 - 2 = 0 left inside the frame, so it gets the fill colour
    // alone.
    if (box.width() > 2 && box.height() > 2) {
        painter.fillRect(box, frame);
        painter.fillRect(box.adjusted(1, 1, -1, -1), fill);
    } else {
        painter.fillRect(box, fill);
    }
}

} // namespace

void paintPanelAndTitle(QPainter& painter, const ChartSettings& s, const ChartLayout& layout) {
    painter.fillRect(QRectF(QPointF(0, 0), layout.size), s.panelColor);
    const QRectF& band = layout.chart.titleBand;
    if (band.isNull())
        return;
    if (s.title.bandColor.alpha() > 0)
        painter.fillRect(band, s.title.bandColor);
    painter.setFont(layoutFont(s.title.font));
    painter.setPen(s.title.color);
    painter.drawText(band, Qt::AlignCenter | Qt::TextDontClip, s.title.text);
    painter.setPen(Qt::NoPen);
}

void paintBars(QPainter& painter, const BarSeriesList& series, const ChartLayout& layout) {
    // Points outside and series inside keep the order left to right: the depth of a box reaches to
    // the right, and the neighbour painted after it has to cover that part.
    for (int i = 0; i < layout.categories; ++i) {
        for (std::size_t si = 0; si < series.size(); ++si) {
            // With series of 3 and 5 points, categories is 5 and the shorter one has no point from
            // i = 3 on.
            if (i >= series[si]->count())
                continue;
            paintBox(painter, layout.bars[si][static_cast<std::size_t>(i)],
                     series[si]->pointColor(i), layout.chart.depth);
        }
    }
    painter.setBrush(Qt::NoBrush);
}

void paintMarks(QPainter& painter, const BarSeriesList& series, const ChartLayout& layout) {
    for (std::size_t si = 0; si < series.size(); ++si) {
        const BarSeries& s = *series[si];
        const MarkSettings& marks = s.settings().marks;
        painter.setFont(layoutFont(marks.font));
        for (int i = 0; i < s.count(); ++i) {
            const BarGeometry& g = layout.bars[si][static_cast<std::size_t>(i)];
            if (!g.arrow.isNull()) {
                // The line may run up or down, so the smaller y starts the rectangle: from 80 to
                // 60 it begins at 60 and is 20 high.
                const double y0 = std::min(g.arrow.y1(), g.arrow.y2());
                painter.fillRect(QRectF(g.arrow.x1(), y0, 1, std::fabs(g.arrow.dy())),
                                 marks.arrowColor);
            }
            fillFramed(painter, g.mark, marks.backgroundColor, marks.frameColor);
            painter.setPen(marks.fontColor);
            painter.drawText(g.mark, Qt::AlignCenter | Qt::TextDontClip, s.markText(i));
            painter.setPen(Qt::NoPen);
        }
    }
}

void paintCaptions(QPainter& painter, const ChartSettings& s, const BarSeriesList& series,
                   const ChartLayout& layout) {
    if (series.empty())
        return;
    // If the first series has 3 points and another has 5, the last two places get no caption.
    const BarSeries& first = *series.front();
    painter.setFont(layoutFont(s.bottomAxis.labelFont));
    painter.setPen(s.bottomAxis.labelColor);
    for (int i = 0; i < first.count(); ++i)
        painter.drawText(layout.bars.front()[static_cast<std::size_t>(i)].label,
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, first.point(i).label);
    painter.setPen(Qt::NoPen);
}

} // namespace talviren
