#pragma once
// TQuickReportImage: the one-page A4 report of the patient sheet. A report object, never a
// window of its own; one instance lives from start-up to the end of the program.

#include <QObject>

class TQuickReportImage : public QObject {
    Q_OBJECT
public:
    explicit TQuickReportImage(QObject* parent = nullptr);
    ~TQuickReportImage() override;
};

extern TQuickReportImage* QuickReportImage;
