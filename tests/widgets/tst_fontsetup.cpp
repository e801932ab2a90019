// The font configuration read ahead: it is the one Qt then draws with, it matches every
// font as a configuration read on the main thread does, Qt's font list is filled from it
// on a thread of its own, and reading it ahead keeps the launcher's start-up notification
// id. The program's own order is kept: the reading
// starts before the application object and is waited for right after it.

#include "widgets/fontsetup.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTest>

#include <cstdlib>
#include <cstring>

#ifdef TALVIREN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

extern char** environ;

using namespace talviren;

namespace {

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

    void startupIdKeptAndLast() {
        setenv("DESKTOP_STARTUP_ID", "talviren-launch_TIME1234", 1);
        setenv("TALVIREN_AFTER_ID", "1", 1); // a variable after the id, at first
        {
            FontConfigurationAhead again;
            again.wait();
        }
        QCOMPARE(QByteArray(std::getenv("DESKTOP_STARTUP_ID")),
                 QByteArray("talviren-launch_TIME1234"));
        QCOMPARE(QByteArray(std::getenv("TALVIREN_AFTER_ID")), QByteArray("1"));
        char** last = environ;
        while (last[1])
            ++last;
        QCOMPARE(QByteArray(*last), QByteArray("DESKTOP_STARTUP_ID=talviren-launch_TIME1234"));
        unsetenv("DESKTOP_STARTUP_ID");
        unsetenv("TALVIREN_AFTER_ID");
    }

    void noStartupIdNoneMade() {
        unsetenv("DESKTOP_STARTUP_ID");
        FontConfigurationAhead again;
        again.wait();
        QVERIFY(!std::getenv("DESKTOP_STARTUP_ID"));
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
    FontConfigurationAhead ahead;
    QApplication app(argc, argv);
    ahead.wait();
    TestFontSetup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fontsetup.moc"
