#include "report/impression.h"

TQuickReportImage* QuickReportImage = nullptr;

TQuickReportImage::TQuickReportImage(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("QuickReportImage"));
}

TQuickReportImage::~TQuickReportImage() {
    if (QuickReportImage == this)
        QuickReportImage = nullptr;
}
