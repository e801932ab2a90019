#pragma once
// The two result charts: each shows one formula's result as the split of the body weight
// into dry lean mass ("MAIGRE"), water ("EAU") and fat ("GRASSE"), one 3D bar per
// compartment with a mark giving its share in percent.

#include "core/composition.h"

#include <QString>

#include <array>
#include <string>

namespace talviren {

class BarChart;
class BarSeries;

// Gives chart every setting of a result chart, with the title text, and one bar series;
// returns that series (owned by the chart).
BarSeries* configureCompositionChart(BarChart& chart, const QString& title);

// Replaces the points of series with the compartments of result, in the order
// "MAIGRE" (dry lean mass), "EAU" (water), "GRASSE" (fat), each in its colour, with the
// given marks in the same order (the calculation's, core/calculation.h).
void fillCompositionChart(BarSeries& series, const CompositionResult& result,
                          const std::array<std::string, 3>& marks);

} // namespace talviren
