// The font configuration read ahead: it is the one Qt then draws with, it matches every
// font as a configuration read on the main thread does, Qt's font list is filled from it
// on a thread of its own, and nothing changes the environment while that thread runs: the
// C library's setenv, unsetenv, putenv and clearenv are wrapped here and note every call
// made meanwhile. The program's own order is kept: the object is made before the
// application, a window with text is built, then the thread is waited for and the window
// shown. Run on the offscreen platform and under xcb (tst_fontsetup_xcb), where Qt takes
// the launcher's start-up notification id out of the environment as it connects.

#include "desktop/fontsetup.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QTest>

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#ifdef TALVIREN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

using namespace talviren;

namespace {

// Every change of the environment: the call, and whether the font set-up's thread ran.
struct EnvironmentChange {
    std::string call;
    bool whileRunning;
};
std::mutex changesLock;
std::vector<EnvironmentChange> changes;

void noteChange(const char* call, const char* name) {
    const bool running = FontConfigurationAhead::running();
    const std::lock_guard<std::mutex> lock(changesLock);
    changes.push_back({std::string(call) + "(" + (name ? name : "") + ")", running});
}

template <class Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

std::vector<EnvironmentChange> changesSoFar() {
    const std::lock_guard<std::mutex> lock(changesLock);
    return changes;
}

#ifdef TALVIREN_HAVE_FONTCONFIG
// What `config` makes of the font description `name`: the file it ends on with every
// property of the match (rendering settings included), as fontconfig writes them out.
QByteArray matched(FcConfig* config, const char* name) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    QByteArray out;
    if (match) {
        FcChar8* text = FcNameUnparse(match);
        out = reinterpret_cast<const char*>(text);
        FcStrFree(text);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return out;
}
#endif

} // namespace

// The C library's calls that change the environment, noted and passed on. Qt's qputenv
// and qunsetenv end here too.
extern "C" int setenv(const char* name, const char* value, int overwrite) {
    noteChange("setenv", name);
    static const auto real = next<int (*)(const char*, const char*, int)>("setenv");
    return real(name, value, overwrite);
}

extern "C" int unsetenv(const char* name) {
    noteChange("unsetenv", name);
    static const auto real = next<int (*)(const char*)>("unsetenv");
    return real(name);
}

extern "C" int putenv(char* string) {
    noteChange("putenv", string);
    static const auto real = next<int (*)(char*)>("putenv");
    return real(string);
}

extern "C" int clearenv() {
    noteChange("clearenv", nullptr);
    static const auto real = next<int (*)()>("clearenv");
    return real();
}

class TestFontSetup : public QObject {
    Q_OBJECT

#ifdef TALVIREN_HAVE_FONTCONFIG
    FcConfig* readAhead_ = nullptr;
#endif

private Q_SLOTS:
    void initTestCase() {
#ifdef TALVIREN_HAVE_FONTCONFIG
        readAhead_ = FcConfigGetCurrent();
        QVERIFY(readAhead_);
#else
        QSKIP("no fontconfig: nothing is read ahead");
#endif
    }

#ifdef TALVIREN_HAVE_FONTCONFIG
    void qtDrawsWithTheConfigurationReadAhead() {
        // Qt's font database is filled from the configuration in place, not a second one.
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")));
        QCOMPARE(FcConfigGetCurrent(), readAhead_);
    }

    void fontListFilledOnItsOwnThread() {
        // Started by the application's constructor; over by now, or soon.
        QTRY_VERIFY_WITH_TIMEOUT(FontConfigurationAhead::fontListFilledAhead(), 10000);
        const QStringList families = QFontDatabase::families();
        QVERIFY(families.contains(QStringLiteral("Liberation Sans")));
        QVERIFY(families.contains(QStringLiteral("DejaVu Sans")));
    }

    void matchesAsOneReadOnTheMainThread_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("Arial") << QByteArray("Arial:pixelsize=11");
        QTest::newRow("Arial bold") << QByteArray("Arial:pixelsize=16:weight=200");
        QTest::newRow("MS Sans Serif") << QByteArray("MS Sans Serif:pixelsize=11");
        QTest::newRow("Liberation Sans") << QByteArray("Liberation Sans:pixelsize=19");
        QTest::newRow("sans-serif") << QByteArray("sans-serif:pixelsize=12");
        QTest::newRow("serif italic") << QByteArray("serif:slant=100");
        QTest::newRow("monospace") << QByteArray("monospace");
        QTest::newRow("Arabic") << QByteArray("sans-serif:lang=ar");
    }

    void matchesAsOneReadOnTheMainThread() {
        QFETCH(QByteArray, name);
        FcConfig* here = FcInitLoadConfigAndFonts();
        QVERIFY(here);
        const QByteArray expected = matched(here, name.constData());
        FcConfigDestroy(here);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(matched(readAhead_, name.constData()), expected);
    }

    void environmentUnchangedWhileTheThreadRuns() {
        // The thread did run (it filled the list), and nothing changed the environment
        // meanwhile: not the program, not Qt connecting to the window system.
        for (const EnvironmentChange& change : changesSoFar())
            QVERIFY2(!change.whileRunning, change.call.c_str());
        QVERIFY(!FontConfigurationAhead::running());
        QVERIFY(FontConfigurationAhead::fontListFilledAhead());
    }

    void changesAreSeen() {
        // The wrapping sees a change: the check above is not blind.
        const std::size_t before = changesSoFar().size();
        qputenv("TALVIREN_FONT_TEST", "1");
        qunsetenv("TALVIREN_FONT_TEST");
        const std::vector<EnvironmentChange> after = changesSoFar();
        QCOMPARE(after.size(), before + 2);
        QCOMPARE(after.back().call, std::string("unsetenv(TALVIREN_FONT_TEST)"));
        QVERIFY(!after.back().whileRunning);
    }

    void startupIdTakenByQtBeforeTheThread() {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("only the xcb platform takes the start-up notification id");
        // Qt read the id (it takes it out of the environment only then), before the thread.
        QVERIFY(!std::getenv("DESKTOP_STARTUP_ID"));
        bool taken = false;
        for (const EnvironmentChange& change : changesSoFar())
            taken = taken || change.call == "unsetenv(DESKTOP_STARTUP_ID)";
        QVERIFY(taken);
    }

    void laterObjectsPrepareNothing() {
        const std::size_t before = changesSoFar().size();
        FontConfigurationAhead again;
        QVERIFY(!FontConfigurationAhead::running());
        again.wait();
        QCOMPARE(changesSoFar().size(), before);
    }
#endif

    void endsWithoutWaiting() {
        // Left without wait(), the reader is waited for on the way out; the process goes on.
        { FontConfigurationAhead unwaited; }
        FontConfigurationAhead twice;
        twice.wait();
        twice.wait();
    }
};

int main(int argc, char** argv) {
    // As a launcher leaves them for a program it starts with start-up notification.
    setenv("DESKTOP_STARTUP_ID", "talviren-launch_TIME1234", 1);
    setenv("XDG_ACTIVATION_TOKEN", "talviren-token", 1);
    FontConfigurationAhead ahead;
    QApplication app(argc, argv);
    // A window with text is built while the thread runs, then shown once it is over.
    QLabel window(QStringLiteral("Formule de HUME"));
    window.adjustSize();
    ahead.wait();
    window.show();
    QCoreApplication::processEvents();
    TestFontSetup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fontsetup.moc"
