#pragma once
// A print system for tests: printers by name, one of them (or none) the default, and jobs
// that write PDF files (QPdfWriter, the report's page layout) instead of printing. Each
// outcome the real system can meet is a setting: a print server that does not answer, a
// printer that cannot take a job, a stopped printer whose queue takes it, a page device
// that cannot begin, a submission refused or unanswered.
//
// The report calls it from a print thread of its own. Two hooks let a test act while a
// print is under way: onOpen runs on the test's (GUI) thread when a job opens, the print
// thread waiting for it; and the gate holds the answer to the printer list until the test
// lets it go, as a slow print server does, while the GUI thread runs freely. Either way the
// test lets the print end (releases the gate, lets events run) before it destroys the
// report, which waits for its print.

#include "report/pagekit.h"
#include "report/printsystem.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <mutex>

class FakePrintSystem : public talviren::PrintSystem {
public:
    struct Settings {
        QStringList printers = {QStringLiteral("PDF")};
        QString defaultPrinter = QStringLiteral("PDF");
        bool reachable = true; // false: the print server does not answer at all
        bool printerUsable = true;
        bool printerStopped = false; // its queue takes the job, which waits there
        bool deviceOpens = true;
        talviren::PrintAnswer submission = talviren::PrintAnswer::Done;
    };

    struct Record {
        QString printer;
        QString documentName;
        QString file;
    };

    // Holds the print server's answer to the printer list: while held, the print thread
    // waits in printers() until release().
    class Gate {
    public:
        void hold() {
            const std::lock_guard lock(mutex_);
            held_ = true;
        }
        void release() {
            {
                const std::lock_guard lock(mutex_);
                held_ = false;
            }
            changed_.notify_all();
        }
        // A print thread is waiting at the gate.
        bool waiting() const {
            const std::lock_guard lock(mutex_);
            return waiting_;
        }
        int passed() const {
            const std::lock_guard lock(mutex_);
            return passed_;
        }
        void pass() {
            std::unique_lock lock(mutex_);
            waiting_ = true;
            changed_.wait(lock, [this] { return !held_; });
            waiting_ = false;
            ++passed_;
        }

    private:
        mutable std::mutex mutex_;
        std::condition_variable changed_;
        bool held_ = false;
        bool waiting_ = false;
        int passed_ = 0;
    };

    // Shared with the test, which keeps a pointer after handing the system over. The test
    // reads jobs once the print has ended.
    struct State {
        Settings settings;
        QList<Record> jobs; // every job opened
        std::function<void()> onOpen;
        Gate gate;
        QTemporaryDir dir;
        int next = 0;
        Qt::HANDLE lastThread = nullptr; // the thread of the last call
    };

    explicit FakePrintSystem(std::shared_ptr<State> state) : state_(std::move(state)) {}

    talviren::PrinterList printers() override {
        state_->lastThread = QThread::currentThreadId();
        state_->gate.pass();
        const Settings& s = state_->settings;
        if (!s.reachable)
            return {talviren::PrintAnswer::Unreachable, {}, {}};
        return {talviren::PrintAnswer::Done, s.printers, s.defaultPrinter};
    }

    talviren::JobOpening openJob(const QString& printer, const QString& documentName) override {
        state_->lastThread = QThread::currentThreadId();
        const Settings& s = state_->settings;
        if (!s.reachable)
            return {talviren::PrintAnswer::Unreachable, nullptr};
        if (!s.printerUsable)
            return {talviren::PrintAnswer::Refused, nullptr};
        const QString file =
            s.deviceOpens ? state_->dir.filePath(QStringLiteral("job%1.pdf").arg(++state_->next))
                          : state_->dir.filePath(QStringLiteral("missing/folder/job.pdf"));
        state_->jobs << Record{printer, documentName, file};
        if (state_->onOpen) {
            const auto onOpen = state_->onOpen;
            if (QThread::currentThread() == qApp->thread())
                onOpen();
            else
                QMetaObject::invokeMethod(qApp, onOpen, Qt::BlockingQueuedConnection);
        }
        return {talviren::PrintAnswer::Done,
                std::make_unique<Job>(file, documentName, s.printerStopped, s.submission)};
    }

private:
    class Job : public talviren::PrintJob {
    public:
        Job(const QString& file, const QString& title, bool stopped,
            talviren::PrintAnswer submission)
            : writer_(file), stopped_(stopped), submission_(submission) {
            writer_.setPageLayout(talviren::reportPageLayout());
            writer_.setResolution(1200);
            writer_.setTitle(title);
        }
        QPagedPaintDevice& device() override { return writer_; }
        bool printerStopped() const override { return stopped_; }
        talviren::PrintAnswer submit() override { return submission_; }

    private:
        QPdfWriter writer_;
        bool stopped_;
        talviren::PrintAnswer submission_;
    };

    std::shared_ptr<State> state_;
};
