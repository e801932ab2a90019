#pragma once
// Gradients for a paint engine that fills none itself. Qt's Windows print engine (GDI) has
// no gradient fill: it prints the area of each gradient as a bitmap at the printer's
// resolution and, once a page holds more than ten such areas, the bounding box of them all,
// with every text inside it, as one bitmap (with the texts that stick out of it drawn a
// second time, as text, around it). So on that engine the program fills its linear
// gradients with bands of solid colour, one colour step or one device pixel deep at most,
// and the page stays vectors and text. Every other engine gets the gradients as they are.

#include <QBrush>
#include <QPainterPath>

#include <functional>

class QPainter;

namespace talviren {

// Whether the painter's engine fills gradients itself (every engine but Qt's Windows print
// engine).
bool paintsGradients(const QPainter& painter);

// Fills `shape`, in the painter's coordinates, with `brush` as bands of solid colour when
// it is a linear gradient (its other brushes as they are), with no outline. Adjacent bands
// overlap by one device pixel, the later one on top, so that no seam shows between them.
void fillWithBands(QPainter& painter, const QPainterPath& shape, const QBrush& brush);

// Runs `draw` with a painter whose drawing goes to `painter`: where that paints no
// gradient, through a stand-in device that fills each linear gradient with bands
// (fillWithBands) and hands everything else on as it is; elsewhere, `painter` itself.
// The stand-in device has the resolution and size of `painter`'s. For drawings without
// text (pictures): a text drawn on it arrives as outlines.
void drawWithPrintableGradients(QPainter& painter, const std::function<void(QPainter&)>& draw);

} // namespace talviren
