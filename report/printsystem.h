#pragma once
// The print system as the report sees it: the installed printers and the default one,
// both read afresh at each call, and a job on a printer, which is a page device to paint
// the report on, set up as A4 portrait with 10 mm margins, exactly one copy, at high
// resolution and in the printer's own output format. The system's own (Qt's print support,
// with the CUPS server's answers where libcups is built in) is what the program uses;
// tests hand the report one of their own.
//
// Every call may wait for the print server, for as long as it takes to answer: the report
// makes them on a thread of its own, never the GUI thread, one print at a time. A job is
// painted on, ended and destroyed on the thread that opened it.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QPageLayout;
class QPagedPaintDevice;

namespace talviren {

// How the print server answered a request.
enum class PrintAnswer {
    Done,        // it answered and did what was asked
    Refused,     // it answered no: no such printer, or one that cannot take a job
    Unreachable, // it did not answer: not running, or not reachable
};

// The printers as the print server listed them.
struct PrinterList {
    PrintAnswer answer = PrintAnswer::Done; // Unreachable: no list was read
    QStringList names;
    QString defaultName; // empty when no printer is the default
};

class PrintJob {
public:
    virtual ~PrintJob() = default;
    // The page device; QPainter::begin() on it opens the job, end() hands it over.
    virtual QPagedPaintDevice& device() = 0;
    // The printer is stopped (paper out, unplugged, paused by its server) while its queue
    // takes jobs: the page waits in the queue until the printer resumes.
    virtual bool printerStopped() const = 0;
    // After the painter has ended: hands the page over, and says how the print server
    // answered. Done only when it said that it took the page (or when the print system
    // cannot tell); a job left without its page is cancelled where the server answers.
    virtual PrintAnswer submit() = 0;
};

// A job, or why there is none: Refused when the printer cannot take one (no valid device,
// its queue refusing jobs, or not its own output format), Unreachable when the print server
// did not answer.
struct JobOpening {
    PrintAnswer answer = PrintAnswer::Refused;
    std::unique_ptr<PrintJob> job; // set exactly when answer is Done
};

class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    virtual PrinterList printers() = 0;
    // A job called documentName on the printer.
    virtual JobOpening openJob(const QString& printer, const QString& documentName) = 0;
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
