#include "ondemand/qtprintsystem.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#ifdef TALVIREN_HAVE_CUPS
#include <QLibrary>

#include <cups/cups.h>
#endif

namespace talviren {
namespace {

#ifdef TALVIREN_HAVE_CUPS
// libcups, loaded on the first print rather than at start-up (it brings some twenty
// libraries of its own); it is the library Qt's print support loaded for the printers, so
// its answers are those to Qt's own requests.
struct Cups {
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsLastError) lastError = nullptr;

    static const Cups& instance() {
        static const Cups cups;
        return cups;
    }
    bool loaded() const { return getNamedDest && getOption && freeDests && lastError; }

private:
    Cups() {
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return;
        getNamedDest =
            reinterpret_cast<decltype(getNamedDest)>(library.resolve("cupsGetNamedDest"));
        getOption = reinterpret_cast<decltype(getOption)>(library.resolve("cupsGetOption"));
        freeDests = reinterpret_cast<decltype(freeDests)>(library.resolve("cupsFreeDests"));
        lastError = reinterpret_cast<decltype(lastError)>(library.resolve("cupsLastError"));
    }
};

// Qt's print engine neither looks at the queue before it submits nor at the answer to its
// submission, so a stopped printer or a queue refusing jobs would swallow the page.
bool queueTakesJobs(const QString& printer) {
    const Cups& cups = Cups::instance();
    if (!cups.loaded())
        return true;
    const QByteArray name = printer.toLocal8Bit();
    cups_dest_t* dest = cups.getNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return false;
    const char* accepting =
        cups.getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char* state = cups.getOption("printer-state", dest->num_options, dest->options);
    const bool takes = (!accepting || qstrcmp(accepting, "true") == 0) &&
                       (!state || qstrcmp(state, "5") != 0); // 5: stopped
    cups.freeDests(1, dest);
    return takes;
}

// The answer to the last request of this thread to the CUPS server: the submission, right
// after the printer's painter has ended.
bool lastSubmissionAccepted() {
    const Cups& cups = Cups::instance();
    return !cups.loaded() || cups.lastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}
#else
bool queueTakesJobs(const QString&) {
    return true;
}
bool lastSubmissionAccepted() {
    return true;
}
#endif

class PrinterJob : public PrintJob {
public:
    PrinterJob(const QPrinterInfo& printer, const QString& documentName, const QPageLayout& layout)
        : printer_(printer, QPrinter::HighResolution) {
        // Size, orientation and margins one by one: a printer whose smallest margins are
        // wider keeps its own margins, and the page still lands at its place on the sheet.
        printer_.setPageSize(layout.pageSize());
        printer_.setPageOrientation(layout.orientation());
        printer_.setPageMargins(layout.margins(), layout.units());
        printer_.setCopyCount(1);
        printer_.setCollateCopies(false);
        printer_.setDuplex(QPrinter::DuplexNone);
        printer_.setPaperSource(QPrinter::Auto);
        printer_.setPrintRange(QPrinter::AllPages);
        printer_.setDocName(documentName);
    }

    bool usable() const {
        return printer_.isValid() && printer_.outputFormat() == QPrinter::NativeFormat &&
               printer_.outputFileName().isEmpty();
    }
    QPagedPaintDevice& device() override { return printer_; }
    bool handedOver() const override { return lastSubmissionAccepted(); }

private:
    QPrinter printer_;
};

class QtPrintSystem : public PrintSystem {
public:
    explicit QtPrintSystem(const QPageLayout& layout) : layout_(layout) {}
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinterName() const override {
        const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
        return printer.isNull() ? QString() : printer.printerName();
    }
    std::unique_ptr<PrintJob> openJob(const QString& name, const QString& documentName) override {
        const QPrinterInfo printer = QPrinterInfo::printerInfo(name);
        if (printer.isNull() || printer.state() == QPrinter::Aborted ||
            printer.state() == QPrinter::Error || !queueTakesJobs(name))
            return nullptr;
        auto job = std::make_unique<PrinterJob>(printer, documentName, layout_);
        if (!job->usable())
            return nullptr;
        return job;
    }

private:
    QPageLayout layout_;
};

} // namespace

std::unique_ptr<PrintSystem> qtPrintSystem(const QPageLayout& layout) {
    return std::make_unique<QtPrintSystem>(layout);
}

} // namespace talviren
