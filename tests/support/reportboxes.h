#pragma once
// The report's page elements by the names of the page's table: a value box is named after
// the member of ReportContents it shows ("surname", "humeWater", ...), the chart boxes
// "humeChart" and "watsonChart".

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

// The thirteen value boxes in the order of the sheet's fields.
inline constexpr const char* kReportValueBoxes[] = {
    "surname",     "firstName",      "birthDate",    "examinationDate", "sex",
    "height",      "weight",         "humeWater",    "humeLeanMass",    "humeFatMass",
    "watsonWater", "watsonLeanMass", "watsonFatMass"};
