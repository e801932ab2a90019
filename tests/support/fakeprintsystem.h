#pragma once
// A print system for tests: printers by name, one of them (or none) the default, and jobs
// that write PDF files (QPdfWriter, the report's page layout) instead of printing. Each
// failure the real system can meet is a setting: a printer that cannot take a job, a page
// device that cannot begin, a submission refused. onOpen runs when a job opens.

#include "report/pagekit.h"
#include "report/printsystem.h"

#include <QPdfWriter>
#include <QTemporaryDir>

#include <functional>

class FakePrintSystem : public talviren::PrintSystem {
public:
    struct Settings {
        QStringList printers = {QStringLiteral("PDF")};
        QString defaultPrinter = QStringLiteral("PDF");
        bool printerUsable = true;
        bool deviceOpens = true;
        bool accepted = true;
    };

    struct Record {
        QString printer;
        QString documentName;
        QString file;
    };

    // Shared with the test, which keeps a pointer after handing the system over.
    struct State {
        Settings settings;
        QList<Record> jobs; // every job opened
        std::function<void()> onOpen;
        QTemporaryDir dir;
        int next = 0;
    };

    explicit FakePrintSystem(std::shared_ptr<State> state) : state_(std::move(state)) {}

    QStringList printerNames() const override { return state_->settings.printers; }
    QString defaultPrinterName() const override { return state_->settings.defaultPrinter; }
    std::unique_ptr<talviren::PrintJob> openJob(const QString& printer,
                                                const QString& documentName) override {
        if (!state_->settings.printerUsable)
            return nullptr;
        const QString file =
            state_->settings.deviceOpens
                ? state_->dir.filePath(QStringLiteral("job%1.pdf").arg(++state_->next))
                : state_->dir.filePath(QStringLiteral("missing/folder/job.pdf"));
        state_->jobs << Record{printer, documentName, file};
        if (state_->onOpen)
            state_->onOpen();
        return std::make_unique<Job>(file, documentName, state_->settings.accepted);
    }

private:
    class Job : public talviren::PrintJob {
    public:
        Job(const QString& file, const QString& title, bool accepted)
            : writer_(file), accepted_(accepted) {
            writer_.setPageLayout(talviren::reportPageLayout());
            writer_.setResolution(1200);
            writer_.setTitle(title);
        }
        QPagedPaintDevice& device() override { return writer_; }
        bool handedOver() const override { return accepted_; }

    private:
        QPdfWriter writer_;
        bool accepted_;
    };

    std::shared_ptr<State> state_;
};
