#pragma once
// The small page kit the report is drawn with: a page of elements placed in millimetres
// from the sheet's top-left corner (text box, filled rectangle, picture, chart box),
// drawn in their order by renderPage() on any paint device (the printer, a PDF writer,
// an image). Text boxes are opaque white boxes with one line of black text in a font
// sized in points, cut by the line rule (report/linerule.h); the picture is an SVG drawn
// as vectors at its place; a chart box lays its chart out at a fixed size in screen
// pixels and scales that picture into its box, so paper shows the chart of that size.

#include "widgets/vectorpicture.h"

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

namespace talviren {

class BarChart;

// Where the sheet's millimetres go on a paint device: its resolution, and the device
// position of the sheet's corner (a page device in its standard mode paints from the
// corner of its margins).
class PageMapping {
public:
    explicit PageMapping(const QPaintDevice& device);
    QRectF toDevice(const QRectF& millimetres) const;
    double unitsPerMmX() const { return perMmX_; }
    double unitsPerMmY() const { return perMmY_; }

private:
    double perMmX_;
    double perMmY_;
    QPointF corner_;
};

class PageElement {
public:
    explicit PageElement(const QString& name, const QRectF& box) : name_(name), box_(box) {}
    virtual ~PageElement();
    PageElement(const PageElement&) = delete;
    PageElement& operator=(const PageElement&) = delete;

    const QString& name() const { return name_; }
    // Left, top, width and height in millimetres from the sheet's top-left corner.
    const QRectF& box() const { return box_; }
    virtual void draw(QPainter& painter, const PageMapping& mapping) = 0;

private:
    QString name_;
    QRectF box_;
};

// A white box with the first line of its text (report/linerule.h) at its top, black.
class TextBox : public PageElement {
public:
    enum class Align { Left, Right, Centre };
    TextBox(const QString& name, const QRectF& box, const QString& text, Align align,
            double pointSize, bool bold);

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }
    const QFont& font() const { return font_; }
    Align alignment() const { return align_; }
    void draw(QPainter& painter, const PageMapping& mapping) override;

private:
    QString caption_;
    Align align_;
    QFont font_;
};

class FilledBox : public PageElement {
public:
    FilledBox(const QString& name, const QRectF& box, const QColor& color)
        : PageElement(name, box), color_(color) {}
    const QColor& color() const { return color_; }
    void draw(QPainter& painter, const PageMapping& mapping) override;

private:
    QColor color_;
};

// An SVG picture filling its box, on white; the picture is read on first drawing.
class PictureBox : public PageElement {
public:
    PictureBox(const QString& name, const QRectF& box, const QString& source);
    ~PictureBox() override;
    void draw(QPainter& painter, const PageMapping& mapping) override;

private:
    QString source_;
    std::unique_ptr<VectorPicture> renderer_;
};

// A chart of its own, laid out at layoutSize screen pixels and scaled into the box. The
// chart is made on first use, by make() (a plain chart when make is empty).
class ChartBox : public PageElement {
public:
    using ChartMaker = std::function<std::unique_ptr<BarChart>()>;
    ChartBox(const QString& name, const QRectF& box, const QSizeF& layoutSize, ChartMaker make);
    ~ChartBox() override;

    BarChart& chart();
    const QSizeF& layoutSize() const { return layoutSize_; }
    void draw(QPainter& painter, const PageMapping& mapping) override;

private:
    QSizeF layoutSize_;
    ChartMaker make_;
    std::unique_ptr<BarChart> chart_;
};

// A page: its elements in drawing order.
class Page {
public:
    template <class Element, class... Args> Element* add(Args&&... args) {
        auto element = std::make_unique<Element>(std::forward<Args>(args)...);
        Element* added = element.get();
        elements_.push_back(std::move(element));
        return added;
    }
    const std::vector<std::unique_ptr<PageElement>>& elements() const { return elements_; }
    // The element of that name, or nullptr.
    PageElement* find(const QString& name) const;

private:
    std::vector<std::unique_ptr<PageElement>> elements_;
};

// A4 portrait with 10 mm margins on every side: the report's page on every device.
QPageLayout reportPageLayout();

// Draws the page's elements in their order on the painter's device, each at its
// place. The one drawing path of the printer, the PDF and the tests.
void renderPage(QPainter& painter, const Page& page);

} // namespace talviren
