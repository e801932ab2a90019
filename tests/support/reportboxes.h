#pragma once
// The report's page elements by their names: a value box is named after the sheet's row it
// shows ("surname", "humeWater", ...), the chart boxes "humeChart" and "watsonChart".

#include "report/pagekit.h"
#include "report/report.h"

#include <QtGlobal>

inline talviren::TextBox* reportTextBox(const talviren::Report& report, const char* name) {
    auto* box = dynamic_cast<talviren::TextBox*>(report.page().find(QString::fromLatin1(name)));
    Q_ASSERT_X(box, "reportTextBox", name);
    return box;
}

inline talviren::ChartBox* reportChartBox(const talviren::Report& report, const char* name) {
    auto* box = dynamic_cast<talviren::ChartBox*>(report.page().find(QString::fromLatin1(name)));
    Q_ASSERT_X(box, "reportChartBox", name);
    return box;
}
