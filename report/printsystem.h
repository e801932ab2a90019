#pragma once
// The print system as the report sees it: the installed printers and the default one,
// both read afresh at each call, and a job on a printer, which is a page device to paint
// the report on, set up as A4 portrait with 10 mm margins, one copy, at high resolution
// and in the printer's own output format. The system's own (Qt's print support, with the
// CUPS queue's state where libcups is built in) is what the program uses; tests hand the
// report one of their own.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QPageLayout;
class QPagedPaintDevice;

namespace talviren {

class PrintJob {
public:
    virtual ~PrintJob() = default;
    // The page device; QPainter::begin() on it opens the job, end() hands it over.
    virtual QPagedPaintDevice& device() = 0;
    // After the painter has ended: false when the print system is known to have refused
    // the job (true when it cannot tell).
    virtual bool handedOver() const = 0;
};

class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    virtual QStringList printerNames() const = 0;
    // The default printer's name; empty when no printer is the default.
    virtual QString defaultPrinterName() const = 0;
    // A job called documentName on the printer; nullptr when that printer cannot take one
    // (no valid device, stopped, its queue refusing jobs, or not its own output format).
    virtual std::unique_ptr<PrintJob> openJob(const QString& printer,
                                              const QString& documentName) = 0;
};

// What makes the platform's print system, for pages of the given layout: the on-demand
// module implements it.
class PrintSystemFactory {
public:
    virtual ~PrintSystemFactory() = default;
    virtual std::unique_ptr<PrintSystem> createPrintSystem(const QPageLayout& layout) = 0;
};

// The platform's printers, from the on-demand module (desktop/ondemand.h), loaded at the
// first call; a print system with no printer when the module is missing.
std::unique_ptr<PrintSystem> systemPrintSystem();

} // namespace talviren

#define TALVIREN_PRINT_SYSTEM_FACTORY_IID "fr.example.Talviren.PrintSystemFactory/1.0"
Q_DECLARE_INTERFACE(talviren::PrintSystemFactory, TALVIREN_PRINT_SYSTEM_FACTORY_IID)
