// Soak: the whole program in one process, its activities repeated many times, checking that
// nothing accumulates. Built by `make bench` (target soak) and run by it, or by hand:
//
//     build/bench/soak [--scale=F]
//
// The program's four long-lived objects are created as at start-up and the main window is
// shown on the offscreen platform. Then each activity of the table below runs its rounds,
// one after another: a tenth of them as warm-up, the rest measured. The activities: 10,000
// calculations with "Nouveau" between them; 100,000 steps of the About window's fading
// line with the window shown; 200 prints through the real report to PDF files (a print
// system of the soak's own, never a printer). After each activity the resident memory
// growth since its warm-up must stay below 1 MiB and every round must have done its work;
// at the end no file descriptor may be open that was not open before, and no temporary
// file may be left (the process has a private TMPDIR, which must end empty, and /tmp must
// hold no new entry named after the program or this process). The figures are printed;
// the exit status is 1 when a limit is broken. --scale multiplies every activity's rounds
// (0.1 for a quick run).
//
// An activity is a name, a number of rounds, and a function doing one round through the
// real controls (with a set-up before and a clean-up after, where it needs them); timers
// are driven by calling their timeouts or by a clock of virtual time, not by waiting. To
// soak a new part of the program, add a row to activities().

#include "app/mainwindow.h"
#include "app/startup.h"
#include "assessment/patientsheet.h"
#include "desktop/failure.h"
#include "reference/aboutwindow.h"
#include "report/report.h"
#include "widgets/flatcombobox.h"
#include "widgets/flatmaskedit.h"
#include "widgets/flatspinedit.h"
#include "widgets/imagebutton.h"
#include "widgets/textfader.h"

#include "../tests/support/fakeprintsystem.h"
#include "../tests/support/manualclock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// begin runs before the warm-up, end after the last round; either may be empty. A round
// returns false when it did not do what it should (the soak then fails).
struct Activity {
    const char* name;
    int rounds;
    std::function<bool(int round)> round;
    std::function<void()> begin = {};
    std::function<void()> end = {};
};

long residentBytes() {
    long size = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

std::set<std::string> entries(const QString& path) {
    std::set<std::string> names;
    for (const QString& name : QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                    QDir::Hidden | QDir::System))
        names.insert(name.toStdString());
    return names;
}

// The open descriptors, each as "number -> target", without the one reading the list. Qt's
// pooled worker threads (image drawing) each hold a wake-up descriptor while they live; they
// are ended first, so that only descriptors the program keeps are counted.
std::set<std::string> openDescriptors() {
    QThreadPool::globalInstance()->waitForDone();
    std::set<std::string> fds;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return fds;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == dirfd(dir))
            continue;
        char target[512] = {};
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        fds.insert(std::string(entry->d_name) + " -> " + (n > 0 ? target : "?"));
    }
    closedir(dir);
    return fds;
}

// Prints the descriptors open in `after` but not in `before`; true when there are none.
bool noNewDescriptors(const std::set<std::string>& before, const std::set<std::string>& after,
                      const char* when) {
    bool none = true;
    for (const std::string& fd : after)
        if (!before.count(fd)) {
            std::printf("descriptor left open %s: %s\n", when, fd.c_str());
            none = false;
        }
    return none;
}

// A calculation for a new patient: "Nouveau", a birth date, a sex, a height and a weight
// changed through their arrows, "Calculer".
bool newPatientAndCalculate(talviren::MainWindow& window, int round) {
    const talviren::PatientSheet& sheet = window.sheet();
    window.newButton()->click();
    sheet.birthDateField()->setValue(QStringLiteral("%1/%2/%3")
                                         .arg(1 + round % 28, 2, 10, QLatin1Char('0'))
                                         .arg(1 + round % 12, 2, 10, QLatin1Char('0'))
                                         .arg(1920 + round % 100));
    sheet.sexField()->setCurrentIndex(round % 2);
    for (int i = 0; i < round % 5; ++i)
        sheet.heightField()->stepUp();
    sheet.weightField()->stepDown();
    window.calculateButton()->click();
    QCoreApplication::processEvents();
    return true;
}

// The About window's fading line, shown, on a clock of virtual time: one step per round,
// and the events that paint it.
struct FaderSoak : QObject {
    explicit FaderSoak(talviren::AboutWindow& about) : about(about) {}
    talviren::AboutWindow& about;
    ManualClock* clock = nullptr;
    int stepsBefore = 0;
    int paints = 0;

    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
    void begin() {
        clock = useManualClock(*about.qualificationsFader());
        about.qualificationsFader()->installEventFilter(this);
        about.show();
        QCoreApplication::processEvents();
        stepsBefore = about.qualificationsFader()->stepCount();
    }
    bool round(int) {
        const bool stepped = clock->fire();
        clock->delays.clear(); // the clock's own record of delays would grow the memory
        QCoreApplication::processEvents();
        return stepped;
    }
    void end() {
        about.hide();
        QCoreApplication::processEvents();
        about.qualificationsFader()->removeEventFilter(this);
        std::printf("fader: %d steps taken, %d paints\n",
                    about.qualificationsFader()->stepCount() - stepsBefore, paints);
    }
};

// "Imprimer" answered "&Oui", the page going to a PDF file that the round checks and
// removes.
struct PrintSoak {
    explicit PrintSoak(const talviren::ProgramObjects& program) : program(program) {}
    const talviren::ProgramObjects& program;
    std::shared_ptr<FakePrintSystem::State> printers;

    void begin() {
        printers = std::make_shared<FakePrintSystem::State>();
        program.report().setPrintSystem(std::make_unique<FakePrintSystem>(printers));
    }
    bool round(int) {
        QTimer yes;
        QObject::connect(&yes, &QTimer::timeout, [&yes] {
            if (QWidget* box = QApplication::activeModalWidget())
                for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
                    if (button->text() == QStringLiteral("&Oui")) {
                        yes.stop();
                        button->click();
                        return;
                    }
        });
        yes.start(0);
        // The print goes on on a thread of its own once the question is answered.
        QEventLoop ended;
        QObject::connect(&program.report(), &talviren::Report::printEnded, &ended,
                         &QEventLoop::quit);
        program.mainWindow().printButton()->click();
        if (program.report().isPrinting())
            ended.exec();
        QCoreApplication::processEvents();
        if (printers->jobs.size() != 1)
            return false;
        const QString file = printers->jobs.takeFirst().file;
        const bool written = QFileInfo(file).size() > 0;
        return QFile::remove(file) && written;
    }
    // The print system (and its folder) goes with the report at the end.
    void end() { printers.reset(); }
};

// The activities on the program's objects; fader and prints keep what runs between rounds.
std::vector<Activity> activities(const talviren::ProgramObjects& program, FaderSoak& fader,
                                 PrintSoak& prints) {
    return {
        {"calculations with \"Nouveau\" between them", 10000,
         [&program](int r) { return newPatientAndCalculate(program.mainWindow(), r); }},
        {"fader steps, About window shown", 100000, [&fader](int r) { return fader.round(r); },
         [&fader] { fader.begin(); }, [&fader] { fader.end(); }},
        {"prints to PDF", 200, [&prints](int r) { return prints.round(r); },
         [&prints] { prints.begin(); }, [&prints] { prints.end(); }},
    };
}

// The offscreen platform's note on every modal box shown; all else goes on as usual.
QtMessageHandler defaultHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message != QLatin1String("This plugin does not support propagateSizeHints()"))
        defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    double scale = 1;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--scale=", 0) == 0)
            scale = std::atof(argv[i] + 8);

    QTemporaryDir privateTmp(QDir(QStringLiteral("/tmp")).filePath(QStringLiteral("soak-XXXXXX")));
    const std::string tmpdir = privateTmp.path().toStdString();
    setenv("TMPDIR", tmpdir.c_str(), 1);
    // Qt puts a missing runtime folder under TMPDIR; give it one of its own instead.
    QTemporaryDir runtimeDir(
        QDir(QStringLiteral("/tmp")).filePath(QStringLiteral("soak-run-XXXXXX")));
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    defaultHandler = qInstallMessageHandler(quietHandler);
    QElapsedTimer total;
    total.start();
    const std::set<std::string> tmpBefore = entries(QStringLiteral("/tmp"));
    bool failed = false;
    int failures = 0;
    {
        QApplication app(argc, argv);
        talviren::prepareApplication(app);
        const talviren::FailurePresenter previous =
            talviren::setFailurePresenter([&failures](const QString&) { ++failures; });
        talviren::ProgramObjects objects;
        objects.mainWindow().show();
        QCoreApplication::processEvents();
        const std::set<std::string> fdsBefore = openDescriptors();

        FaderSoak fader(objects.aboutWindow());
        PrintSoak prints(objects);
        for (const Activity& activity : activities(objects, fader, prints)) {
            const int rounds = std::max(10, static_cast<int>(activity.rounds * scale));
            const int warmUp = rounds / 10;
            QElapsedTimer clock;
            clock.start();
            if (activity.begin)
                activity.begin();
            int missed = 0;
            for (int r = 0; r < warmUp; ++r)
                missed += !activity.round(r);
            const long afterWarmUp = residentBytes();
            const std::set<std::string> fdsAfterWarmUp = openDescriptors();
            for (int r = warmUp; r < rounds; ++r)
                missed += !activity.round(r);
            const long atEnd = residentBytes();
            const long growth = atEnd - afterWarmUp;
            bool ok = noNewDescriptors(fdsAfterWarmUp, openDescriptors(), "by the rounds");
            if (activity.end)
                activity.end();
            if (missed)
                std::printf("rounds that failed: %d\n", missed);
            ok &= growth < 1024 * 1024 && missed == 0;
            failed |= !ok;
            std::printf("%-36s %6d rounds %7.2f s  resident %.2f MiB after warm-up, %.2f MiB "
                        "at the end: %+ld KiB%s\n",
                        activity.name, rounds, clock.elapsed() / 1000.0, afterWarmUp / 1048576.0,
                        atEnd / 1048576.0, growth / 1024, ok ? "" : "  (FAILED, limit 1 MiB)");
        }

        const std::set<std::string> fdsAfter = openDescriptors();
        failed |= !noNewDescriptors(fdsBefore, fdsAfter, "since start-up");
        std::printf("descriptors: %zu before, %zu after\n", fdsBefore.size(), fdsAfter.size());
        talviren::setFailurePresenter(previous);
    }
    if (failures) {
        std::printf("failures shown: %d\n", failures);
        failed = true;
    }

    const std::set<std::string> leftInPrivate = entries(privateTmp.path());
    for (const std::string& name : leftInPrivate)
        std::printf("temporary file left: %s/%s\n", tmpdir.c_str(), name.c_str());
    const std::string pid = std::to_string(getpid());
    const std::string own = privateTmp.path().section(u'/', -1).toStdString();
    const std::string runtime = runtimeDir.path().section(u'/', -1).toStdString();
    for (const std::string& name : entries(QStringLiteral("/tmp")))
        if (!tmpBefore.count(name) && name != own && name != runtime &&
            name.find(pid) != std::string::npos) {
            std::printf("temporary file left: /tmp/%s\n", name.c_str());
            failed = true;
        }
    failed |= !leftInPrivate.empty();
    std::printf("temporary files: %zu left\n", leftInPrivate.size());
    std::printf("time: %.1f s in all\n", total.elapsed() / 1000.0);
    std::printf("%s\n", failed ? "SOAK FAILED" : "soak passed");
    return failed ? 1 : 0;
}
