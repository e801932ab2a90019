/*
 * Draws a page laid out in sheet millimetres on whatever device the painter is open on.
 * renderPage() builds one PageMapping from that device and passes it to each element in turn;
 * draw() converts the element's box to device units and paints over what earlier elements left
 * there. Pictures and charts are made at first use and kept for later draws.
 */
#include "report/pagekit.h"

#include "charts/barchart.h"
#include "desktop/fonts.h"
#include "desktop/gradientbands.h"
#include "product/palette.h"
#include "report/linerule.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>

namespace talviren {
namespace {
constexpr double kMmPerInch = 25.4;
} // namespace

PageMapping::PageMapping(const QPaintDevice& device)
    : perMmX_(device.logicalDpiX() / kMmPerInch), perMmY_(device.logicalDpiY() / kMmPerInch) {
    if (const auto* paged = dynamic_cast<const QPagedPaintDevice*>(&device)) {
        const QPageLayout layout = paged->pageLayout();
        // In this mode the painter's origin is the margin corner, so the sheet's corner lies at
        // negative coordinates. With 10 mm margins at 300 dpi, one millimetre is about 11.81 units
        // and corner_ is about (-118.1, -118.1), so a box at 10 mm lands on 0. Otherwise corner_
        // stays at (0, 0).
        if (layout.mode() == QPageLayout::StandardMode) {
            const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
            corner_ = QPointF(-margins.left() * perMmX_, -margins.top() * perMmY_);
        }
    }
}

QRectF PageMapping::toDevice(const QRectF& mm) const {
    return QRectF(corner_.x() + mm.left() * perMmX_, corner_.y() + mm.top() * perMmY_,
                  mm.width() * perMmX_, mm.height() * perMmY_);
}

PageElement::~PageElement() = default;

TextBox::TextBox(const QString& name, const QRectF& box, const QString& text, Align align,
                 double pointSize, bool bold)
    : PageElement(name, box), caption_(text), align_(align),
      font_(arialPointFont(pointSize, bold)) {
#ifdef Q_OS_WIN
    // The font's own widths, as the page has them elsewhere: Windows's GDI font engine
    // rounds each letter's advance to whole pixels of the printer (at 300 dpi the 18-point
    // title comes out 0.8 mm wider); unhinted, Qt lays the text out with DirectWrite's.
    font_.setHintingPreference(QFont::PreferNoHinting);
#endif
}

void TextBox::draw(QPainter& painter, const PageMapping& mapping) {
    const QRectF r = mapping.toDevice(box());
    painter.fillRect(r, QColor(palette::kPaper));
    // Measured for the painter's device, so the point size is resolved at that device's
    // resolution. A line taller than the box by more than 0.01 % is dropped whole, leaving the
    // white box.
    const QFontMetricsF metrics(font_, painter.device());
    // Only lines that fit the box's height print; the heights of this page hold one.
    if (caption_.isEmpty() || metrics.height() > r.height() * 1.0001)
        return;
    const QString line = firstLine(caption_, r.width(), [&metrics](const QString& piece) {
        return metrics.horizontalAdvance(piece);
    });
    if (line.isEmpty())
        return;
    const double width = metrics.horizontalAdvance(line);
    double x = r.left();
    if (align_ == Align::Right)
        x = r.right() - width;
    else if (align_ == Align::Centre)
        x = r.left() + (r.width() - width) / 2;
    painter.setFont(font_);
    painter.setPen(QColor(palette::kPageText));
    // drawText() takes the baseline, so adding the ascent puts the top of the line at the top of
    // the box.
    painter.drawText(QPointF(x, r.top() + metrics.ascent()), line);
}

void FilledBox::draw(QPainter& painter, const PageMapping& mapping) {
    painter.fillRect(mapping.toDevice(box()), color_);
}

PictureBox::PictureBox(const QString& name, const QRectF& box, const QString& source)
    : PageElement(name, box), source_(source) {}

PictureBox::~PictureBox() = default;

void PictureBox::draw(QPainter& painter, const PageMapping& mapping) {
    const QRectF r = mapping.toDevice(box());
    painter.fillRect(r, QColor(palette::kPaper));
    // If opening yields nothing, the box stays white and the next draw tries again.
    if (!renderer_)
        renderer_ = openVectorPicture(source_);
    if (renderer_)
        drawWithPrintableGradients(painter, [&](QPainter& p) { renderer_->render(p, r); });
}

ChartBox::ChartBox(const QString& name, const QRectF& box, const QSizeF& layoutSize,
                   ChartMaker make)
    : PageElement(name, box), layoutSize_(layoutSize), make_(make) {}

ChartBox::~ChartBox() = default;

BarChart& ChartBox::chart() {
    // The size is set only at creation. A non-empty make_ must return a chart, as the result is
    // used at once.
    if (!chart_) {
        chart_ = make_ ? make_() : std::make_unique<BarChart>();
        chart_->resize(layoutSize_.toSize());
    }
    return *chart_;
}

void ChartBox::draw(QPainter& painter, const PageMapping& mapping) {
    chart().renderScaled(painter, layoutSize_, mapping.toDevice(box()));
}

// With duplicate names the first one added wins; the page keeps ownership of the result.
PageElement* Page::find(const QString& name) const {
    for (const auto& element : elements_)
        if (element->name() == name)
            return element.get();
    return nullptr;
}

QPageLayout reportPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

void renderPage(QPainter& painter, const Page& page) {
    // The painter must already be active, since the mapping is read from its device.
    const PageMapping mapping(*painter.device());
    painter.save();
    for (const auto& element : page.elements())
        element->draw(painter, mapping);
    // Elements change the font and pen without putting them back; this undoes it for the caller.
    painter.restore();
}

} // namespace talviren
