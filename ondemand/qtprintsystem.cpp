#include "ondemand/qtprintsystem.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>
#include <type_traits>

#ifdef TALVIREN_HAVE_CUPS
#include <QDir>
#include <QLibrary>
#include <QTemporaryFile>

#include <cups/cups.h>

#include <stdexcept>
#endif

namespace talviren {
namespace {

#ifdef TALVIREN_HAVE_CUPS
// libcups, loaded on the first print rather than at start-up (it brings some twenty
// libraries of its own); it is the library Qt's print support loaded for the printers.
// Each thread has its own connection to the print server: every request is made on the
// print's thread.
//
// libcups's last error is not an answer to go by: a request whose connection is cut
// before the answer leaves it as the request before left it. Whether the server answered
// is read from the answer itself (answers(), submitPage()).
struct Cups {
    decltype(&cupsGetDests2) getDests = nullptr;
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsCreateJob) createJob = nullptr;
    decltype(&cupsStartDocument) startDocument = nullptr;
    decltype(&cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&cupsGetResponse) getResponse = nullptr;
    decltype(&cupsCancelJob2) cancelJob = nullptr;
    decltype(&cupsDoRequest) doRequest = nullptr;
    decltype(&ippNewRequest) newRequest = nullptr;
    decltype(&ippGetStatusCode) statusCode = nullptr;
    decltype(&ippDelete) deleteIpp = nullptr;

    static const Cups& instance() {
        static const Cups cups;
        return cups;
    }
    // Whether libcups was found with every function above.
    bool loaded() const { return loaded_; }

    // Whether the print server answers a request now: any answer counts, a refusal too.
    bool answers() const {
        ipp_t* answer = doRequest(CUPS_HTTP_DEFAULT, newRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
        deleteIpp(answer);
        return answer != nullptr;
    }
    // Refused when the server answers (so it said no), Unreachable when it does not.
    PrintAnswer failure() const {
        return answers() ? PrintAnswer::Refused : PrintAnswer::Unreachable;
    }

private:
    Cups() {
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return;
        bool all = true;
        const auto resolve = [&library, &all](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                library.resolve(name));
            all = all && function;
        };
        resolve(getDests, "cupsGetDests2");
        resolve(getNamedDest, "cupsGetNamedDest");
        resolve(getOption, "cupsGetOption");
        resolve(freeDests, "cupsFreeDests");
        resolve(createJob, "cupsCreateJob");
        resolve(startDocument, "cupsStartDocument");
        resolve(writeRequestData, "cupsWriteRequestData");
        resolve(getResponse, "cupsGetResponse");
        resolve(cancelJob, "cupsCancelJob2");
        resolve(doRequest, "cupsDoRequest");
        resolve(newRequest, "ippNewRequest");
        resolve(statusCode, "ippGetStatusCode");
        resolve(deleteIpp, "ippDelete");
        loaded_ = all;
    }

    bool loaded_ = false;
};

// The printers as Qt's CUPS support names them (the queue, "/instance" for an instance),
// with whether the server answered at all: an empty list is no answer when the server
// does not answer.
PrinterList cupsPrinters(const Cups& cups) {
    cups_dest_t* dests = nullptr;
    const int count = cups.getDests(CUPS_HTTP_DEFAULT, &dests);
    PrinterList list;
    if (count == 0 && !cups.answers())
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

// The queue as it stands before the page is painted: one refusing jobs is a printer that
// cannot take the page. A stopped printer's queue takes jobs: the page waits there until
// the printer resumes.
Queue cupsQueue(const Cups& cups, const QString& printer) {
    const QByteArray name = printer.toLocal8Bit();
    cups_dest_t* dest = cups.getNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return {cups.failure()};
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

// The file the page is written to before it is handed over, in the user's temporary
// folder ($TMPDIR), or in the system's when that one cannot take it (unset, missing, a
// file, read-only). (QDir::tempPath() is no help: for a $TMPDIR that names nothing it
// gives an empty path, which would put the file in the current folder.)
std::unique_ptr<QTemporaryFile> openPageFile() {
    QStringList folders;
    const QString named = qEnvironmentVariable("TMPDIR");
    const QString system = QStringLiteral("/tmp");
    if (!named.isEmpty() && QDir::cleanPath(named) != system)
        folders << named;
    folders << system;
    for (const QString& folder : folders) {
        auto file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/talviren-XXXXXX"));
        if (file->open())
            return file;
    }
    throw std::runtime_error(QStringLiteral("Aucun dossier temporaire n'est accessible en "
                                            "écriture (%1). Rien n'a été imprimé")
                                 .arg(folders.join(QStringLiteral(", ")))
                                 .toStdString());
}

// Hands the page in `file` over to `queue` as a job of its own, with the options Qt's CUPS
// engine gives a job (its paper size, one-sided) and one copy: Qt's engine leaves the
// copy count to the queue's default when it is one. Done only when the server answered
// that it took the document; otherwise the job, if one was made, is cancelled where the
// server can still be reached.
PrintAnswer submitPage(const Cups& cups, const QString& queue, const QString& title,
                       const QPageSize& paper, QFile& file) {
    const QByteArray name = queue.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QByteArray media = paper.key().toLocal8Bit();
    std::pair<const char*, const char*> options[] = {
        {"media", media.constData()}, {"sides", "one-sided"}, {"copies", "1"}};
    cups_option_t cupsOptions[std::size(options)];
    for (std::size_t i = 0; i < std::size(options); ++i)
        cupsOptions[i] = {const_cast<char*>(options[i].first),
                          const_cast<char*>(options[i].second)};
    const int job = cups.createJob(CUPS_HTTP_DEFAULT, name.constData(), title.toUtf8().constData(),
                                   int(std::size(cupsOptions)), cupsOptions);
    if (job == 0)
        return cups.failure();

    http_status_t status =
        cups.startDocument(CUPS_HTTP_DEFAULT, name.constData(), job, nullptr, CUPS_FORMAT_PDF, 1);
    file.seek(0);
    char buffer[65536];
    qint64 read = 0;
    while (status == HTTP_STATUS_CONTINUE && (read = file.read(buffer, sizeof buffer)) > 0)
        status = cups.writeRequestData(CUPS_HTTP_DEFAULT, buffer, std::size_t(read));
    if (read < 0)
        status = HTTP_STATUS_ERROR;
    ipp_t* answer = nullptr;
    if (status == HTTP_STATUS_CONTINUE)
        answer = cups.getResponse(CUPS_HTTP_DEFAULT, ("/printers/" + name).constData());
    const bool taken = answer && cups.statusCode(answer) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    cups.deleteIpp(answer);
    if (taken)
        return PrintAnswer::Done;
    cups.cancelJob(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
    return answer ? PrintAnswer::Refused : PrintAnswer::Unreachable;
}
#endif

class PrinterJob : public PrintJob {
public:
    PrinterJob(const QPrinterInfo& printer, const QString& documentName, const QPageLayout& layout,
               bool stopped)
        : printer_(printer, QPrinter::HighResolution), documentName_(documentName),
          stopped_(stopped) {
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
#ifdef TALVIREN_HAVE_CUPS
    // Qt's CUPS engine hands the page over without looking at the answer, from a file in
    // $TMPDIR alone: it writes the page to a file of the job's instead, which submit()
    // hands over itself. (The file's name has no ".pdf": that would turn the printer into
    // a PDF writer that knows nothing of the printer.)
    void writePageToFile() {
        pageFile_ = openPageFile();
        printer_.setOutputFileName(pageFile_->fileName());
    }
#endif
    QPagedPaintDevice& device() override {
        return printer_;
    }
    bool printerStopped() const override {
        return stopped_;
    }
    PrintAnswer submit() override {
#ifdef TALVIREN_HAVE_CUPS
        if (pageFile_)
            return submitPage(Cups::instance(), printer_.printerName(), documentName_,
                              printer_.pageLayout().pageSize(), *pageFile_);
#endif
        // Qt's engine has handed the page over and cannot tell how the server answered.
        return PrintAnswer::Done;
    }

private:
    QPrinter printer_;
    QString documentName_;
    bool stopped_;
#ifdef TALVIREN_HAVE_CUPS
    std::unique_ptr<QTemporaryFile> pageFile_;
#endif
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
        // Without the queue's own state, Qt's is all there is; it counts a stopped printer
        // as one in error.
        if (printer.isNull() || (!stateKnown && (printer.state() == QPrinter::Aborted ||
                                                 printer.state() == QPrinter::Error)))
            return {refusal(), nullptr};
        auto job = std::make_unique<PrinterJob>(printer, documentName, layout_, stopped);
        if (!job->usable())
            return {refusal(), nullptr};
#ifdef TALVIREN_HAVE_CUPS
        if (cups.loaded())
            job->writePageToFile();
#endif
        return {PrintAnswer::Done, std::move(job)};
    }

private:
    // What Qt's print support could not open the printer for: a refusal when the server
    // answers; its failing requests say nothing of why.
    static PrintAnswer refusal() {
#ifdef TALVIREN_HAVE_CUPS
        const Cups& cups = Cups::instance();
        if (cups.loaded())
            return cups.failure();
#endif
        return PrintAnswer::Refused;
    }

    QPageLayout layout_;
};

} // namespace

std::unique_ptr<PrintSystem> qtPrintSystem(const QPageLayout& layout) {
    return std::make_unique<QtPrintSystem>(layout);
}

} // namespace talviren
