#pragma once
// FormulaWindow: the formula card, a fixed reference of how the program estimates total
// body water (Hume-Weyers and Watson, men and women), how lean mass and fat mass follow
// from it, the units, and the usual upper limits of the fat percentage. Every text is a
// fixed caption with decimal commas, whatever the locale; nothing is computed or read.

#include "reference/referencewindow.h"

namespace talviren {

class FormulaWindow : public ReferenceWindow {
    Q_OBJECT
public:
    explicit FormulaWindow(QWidget* parent = nullptr);
    ~FormulaWindow() override;

protected:
    void buildContents() override;
};

} // namespace talviren
