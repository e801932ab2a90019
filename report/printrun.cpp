/*
 * Carries one print through on a worker thread and reports to the object's thread by queued
 * signals. start() launches the thread, whose body calls print(); that goes from the printer list
 * to the submitted job and returns at the first step that fails. printOutcomeMessage() gives the
 * French text for the result.
 */
#include "report/printrun.h"

#include "report/printsystem.h"

#include <QMetaObject>
#include <QPagedPaintDevice>
#include <QPainter>

#include <exception>

namespace talviren {

PrintRun::PrintRun(std::unique_ptr<PrintSystem>& system, const QString& documentName, Painter paint,
                   QObject* parent)
    : QObject(parent), system_(system), documentName_(documentName), paint_(std::move(paint)) {}

// The thread's body uses this object, so it must end before the members go. A finished() still
// queued by then is dropped with the object.
PrintRun::~PrintRun() {
    if (thread_)
        thread_->wait();
}

void PrintRun::start() {
    // thread_ is never cleared, so an object prints once, even after finished().
    if (thread_)
        return;
    thread_.reset(QThread::create([this] {
        PrintOutcome outcome = PrintOutcome::Failed;
        QString message;
        // An exception leaving the thread's body would end the program; caught here, it leaves the
        // outcome at Failed.
        try {
            outcome = print();
        } catch (const std::exception& e) {
            message = QString::fromUtf8(e.what());
        } catch (...) {
            message = QStringLiteral("Erreur inconnue");
        }
        // The run's last act: queued to the object's thread, which the run's thread does
        // not wait for.
        QMetaObject::invokeMethod(
            this, [this, outcome, message] { Q_EMIT finished(outcome, message); },
            Qt::QueuedConnection);
    }));
    thread_->start();
}

PrintOutcome PrintRun::print() {
    // system_ refers to the caller's pointer, so a system made here remains for later runs.
    if (!system_)
        system_ = systemPrintSystem();
    // The printers are read afresh at each print, so one added or removed while the
    // program runs is seen.
    const PrinterList printers = system_->printers();
    // Tested before the names, because an unanswered request can also leave the list empty and
    // would pass for NoPrinter.
    if (printers.answer == PrintAnswer::Unreachable)
        return PrintOutcome::Unreachable;
    if (printers.names.isEmpty())
        return PrintOutcome::NoPrinter;
    if (printers.defaultName.isEmpty())
        return PrintOutcome::NoDefaultPrinter;

    const JobOpening opening = system_->openJob(printers.defaultName, documentName_);
    if (opening.answer == PrintAnswer::Unreachable)
        return PrintOutcome::Unreachable;
    if (!opening.job)
        return PrintOutcome::BadPrinter;
    PrintJob& job = *opening.job;
    // Declared after opening, so it is destroyed before the job whose device it paints on, even if
    // paint_ throws.
    QPainter painter;
    if (!painter.begin(&job.device()))
        return PrintOutcome::BadPrinter;
    paint_(painter);
    // Queued before end() and submit(), so the page's data is released without waiting for the
    // server's answer.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT pageDrawn(); }, Qt::QueuedConnection);
    painter.end();
    switch (job.submit()) {
    case PrintAnswer::Done:
        return job.printerStopped() ? PrintOutcome::PrinterStopped : PrintOutcome::Printed;
    case PrintAnswer::Refused:
        return PrintOutcome::BadPrinter;
    case PrintAnswer::Unreachable:
        break;
    }
    return PrintOutcome::Unreachable;
}

QString printOutcomeMessage(PrintOutcome outcome) {
    switch (outcome) {
    case PrintOutcome::Printed:
    // Failed has no fixed text: its message travels with finished().
    case PrintOutcome::Failed:
        break;
    case PrintOutcome::PrinterStopped:
        return QStringLiteral(
            "L'imprimante est arrêtée. La page sera imprimée dès qu'elle sera remise en marche");
    case PrintOutcome::NoPrinter:
        return QStringLiteral("Aucune imprimante n'est installée");
    case PrintOutcome::NoDefaultPrinter:
        return QStringLiteral("Aucune imprimante par défaut sélectionnée");
    case PrintOutcome::BadPrinter:
        return QStringLiteral("Imprimante sélectionnée incorrecte");
    case PrintOutcome::Unreachable:
        return QStringLiteral("Le service d'impression ne répond pas. Rien n'a été imprimé");
    }
    return {};
}

} // namespace talviren
