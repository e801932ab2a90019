#include "ondemand/qtprintsystem.h"

#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

#include <type_traits>

#ifdef TALVIREN_HAVE_CUPS
#include <QLibrary>

#include <cups/cups.h>
#endif

namespace talviren {
namespace {

#ifdef TALVIREN_HAVE_CUPS
// libcups, loaded on the first print rather than at start-up (it brings some twenty
// libraries of its own); it is the library Qt's print support loaded for the printers, so
// its answers are those to Qt's own requests. Its last error is kept per thread: read on
// the thread that made the request.
struct Cups {
    decltype(&cupsGetDests2) getDests = nullptr;
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsLastError) lastError = nullptr;

    static const Cups& instance() {
        static const Cups cups;
        return cups;
    }
    bool loaded() const { return getDests && getNamedDest && getOption && freeDests && lastError; }

    // The answer to this thread's last request: libcups says "service unavailable" when it
    // could not connect, and "internal error" when the connection broke off; the server
    // itself answers with neither.
    PrintAnswer lastAnswer() const {
        const ipp_status_t status = lastError();
        if (status <= IPP_STATUS_OK_EVENTS_COMPLETE)
            return PrintAnswer::Done;
        if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL)
            return PrintAnswer::Unreachable;
        return PrintAnswer::Refused;
    }

private:
    Cups() {
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return;
        const auto resolve = [&library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                library.resolve(name));
        };
        resolve(getDests, "cupsGetDests2");
        resolve(getNamedDest, "cupsGetNamedDest");
        resolve(getOption, "cupsGetOption");
        resolve(freeDests, "cupsFreeDests");
        resolve(lastError, "cupsLastError");
    }
};

// The printers as Qt's CUPS support names them (the queue, "/instance" for an instance),
// read in one request, with whether the server answered at all: an empty list is no
// answer when the request failed to reach it.
PrinterList cupsPrinters(const Cups& cups) {
    cups_dest_t* dests = nullptr;
    const int count = cups.getDests(CUPS_HTTP_DEFAULT, &dests);
    PrinterList list;
    if (count == 0 && cups.lastAnswer() == PrintAnswer::Unreachable)
        list.answer = PrintAnswer::Unreachable;
    for (int i = 0; i < count; ++i) {
        QString name = QString::fromLocal8Bit(dests[i].name);
        if (dests[i].instance)
            name += QLatin1Char('/') + QString::fromLocal8Bit(dests[i].instance);
        list.names << name;
        if (dests[i].is_default && list.defaultName.isEmpty())
            list.defaultName = name;
    }
    cups.freeDests(count, dests);
    return list;
}

struct Queue {
    PrintAnswer answer = PrintAnswer::Done; // Refused: it takes no job
    bool stopped = false;                   // it takes jobs, but its printer is stopped
};

// Qt's print engine neither looks at the queue before it submits nor at the answer to its
// submission, so a queue refusing jobs would swallow the page. A stopped printer's queue
// takes jobs: the page waits there until the printer resumes.
Queue cupsQueue(const Cups& cups, const QString& printer) {
    const QByteArray name = printer.toLocal8Bit();
    cups_dest_t* dest = cups.getNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return {cups.lastAnswer() == PrintAnswer::Unreachable ? PrintAnswer::Unreachable
                                                              : PrintAnswer::Refused};
    const char* accepting =
        cups.getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char* state = cups.getOption("printer-state", dest->num_options, dest->options);
    Queue queue;
    if (accepting && qstrcmp(accepting, "true") != 0)
        queue.answer = PrintAnswer::Refused;
    queue.stopped = state && qstrcmp(state, "5") == 0; // 3 idle, 4 printing, 5 stopped
    cups.freeDests(1, dest);
    return queue;
}

// Qt's CUPS engine sends no copy count for one copy, which leaves it to the queue's
// default: the job asks for one copy itself, through the engine's CUPS options (Qt's
// private key PPK_CupsOptions, name and value pairs handed to cupsPrintFile).
void askForOneCopy(QPrinter& printer) {
    const auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    QPrintEngine* engine = printer.printEngine();
    QStringList options = engine->property(cupsOptions).toStringList();
    options << QStringLiteral("copies") << QStringLiteral("1");
    engine->setProperty(cupsOptions, options);
}
#endif

class PrinterJob : public PrintJob {
public:
    PrinterJob(const QPrinterInfo& printer, const QString& documentName, const QPageLayout& layout,
               bool stopped)
        : printer_(printer, QPrinter::HighResolution), stopped_(stopped) {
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
#ifdef TALVIREN_HAVE_CUPS
        if (Cups::instance().loaded())
            askForOneCopy(printer_);
#endif
    }

    bool usable() const {
        return printer_.isValid() && printer_.outputFormat() == QPrinter::NativeFormat &&
               printer_.outputFileName().isEmpty();
    }
    QPagedPaintDevice& device() override {
        return printer_;
    }
    bool printerStopped() const override {
        return stopped_;
    }
    // The answer to the last request of this thread to the print server: the submission,
    // right after the printer's painter has ended.
    PrintAnswer submission() const override {
#ifdef TALVIREN_HAVE_CUPS
        const Cups& cups = Cups::instance();
        if (cups.loaded())
            return cups.lastAnswer();
#endif
        return PrintAnswer::Done;
    }

private:
    QPrinter printer_;
    bool stopped_;
};

class QtPrintSystem : public PrintSystem {
public:
    explicit QtPrintSystem(const QPageLayout& layout) : layout_(layout) {}

    PrinterList printers() override {
#ifdef TALVIREN_HAVE_CUPS
        const Cups& cups = Cups::instance();
        if (cups.loaded())
            return cupsPrinters(cups);
#endif
        // Qt's print support alone cannot tell a print service that does not answer.
        const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
        return {PrintAnswer::Done, QPrinterInfo::availablePrinterNames(),
                printer.isNull() ? QString() : printer.printerName()};
    }

    JobOpening openJob(const QString& name, const QString& documentName) override {
        bool stopped = false;
        bool stateKnown = false;
#ifdef TALVIREN_HAVE_CUPS
        const Cups& cups = Cups::instance();
        if (cups.loaded()) {
            const Queue queue = cupsQueue(cups, name);
            if (queue.answer != PrintAnswer::Done)
                return {queue.answer, nullptr};
            stopped = queue.stopped;
            stateKnown = true;
        }
#endif
        const QPrinterInfo printer = QPrinterInfo::printerInfo(name);
        if (printer.isNull())
            return {};
        // Without the queue's own state, Qt's is all there is; it counts a stopped printer
        // as one in error.
        if (!stateKnown &&
            (printer.state() == QPrinter::Aborted || printer.state() == QPrinter::Error))
            return {};
        auto job = std::make_unique<PrinterJob>(printer, documentName, layout_, stopped);
        if (!job->usable())
            return {};
        return {PrintAnswer::Done, std::move(job)};
    }

private:
    QPageLayout layout_;
};

} // namespace

std::unique_ptr<PrintSystem> qtPrintSystem(const QPageLayout& layout) {
    return std::make_unique<QtPrintSystem>(layout);
}

} // namespace talviren
