#pragma once
// One print, run on a thread of its own so that the GUI thread never waits for the print
// server: the printer list and the default printer, the job's opening (which reads the
// queue's state and sets the printer up), the page painted on the printer's device, the
// submission when the painter ends, and the server's answer to it. Everything the page
// needs is prepared before the run starts; the painting reads only what nothing on the
// GUI thread changes until pageDrawn() has been emitted. The outcome arrives on the
// object's (GUI) thread, as a queued signal.

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

class QPainter;

namespace talviren {

class PrintSystem;

// What came of a print, as the user is told it.
enum class PrintOutcome {
    Printed,          // handed over to the default printer
    PrinterStopped,   // handed over; it waits in the queue of a stopped printer
    NoPrinter,        // the print server answered with no printer
    NoDefaultPrinter, // printers, none of them the default
    BadPrinter,       // the default printer cannot take the page, or refused it
    Unreachable,      // the print server did not answer; nothing printed
    Failed,           // the page could not be painted; the run's message says why
};

class PrintRun : public QObject {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&)>;

    // A run that prints documentName with paint on the default printer of *system; a
    // missing system is made at the start of the run (systemPrintSystem(), which loads the
    // on-demand module). The system is used on the run's thread only, until finished().
    PrintRun(std::unique_ptr<PrintSystem>& system, const QString& documentName, Painter paint,
             QObject* parent = nullptr);
    // Waits for the run's thread, if it is still under way.
    ~PrintRun() override;

    void start();

Q_SIGNALS:
    // The page has been painted; the painting will not read the page again.
    void pageDrawn();
    // The run is over; message is set for PrintOutcome::Failed.
    void finished(talviren::PrintOutcome outcome, const QString& message);

private:
    PrintOutcome print();

    std::unique_ptr<PrintSystem>& system_;
    QString documentName_;
    Painter paint_;
    // A QThread, not a std::thread: Qt's per-thread data (the fonts' engines among it) is
    // then released on the run's own thread as it ends; on Windows a thread Qt did not
    // start has it released later, from a watcher thread of Qt's, while the program goes on.
    std::unique_ptr<QThread> thread_;
};

// The message the user is shown for an outcome; empty for Printed.
QString printOutcomeMessage(PrintOutcome outcome);

} // namespace talviren
