// Vector pictures through the on-demand module as the program loads it: a Qt plugin found beside
// the program, whose root object implements the vector picture interface and opens an SVG picture
// through it. (The print system's interface is checked with the report, tests/report.)

#include "desktop/ondemand.h"
#include "widgets/vectorpicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTest>

using namespace talviren;

class TestVectorPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadedAsAQtPlugin() {
        QObject* root = onDemandModule();
        QVERIFY(root);
        QCOMPARE(onDemandModule(), root); // loaded once
        QVERIFY(onDemand<VectorPictureFactory>());
        QVERIFY(qobject_cast<VectorPictureFactory*>(root));
        // Its metadata says what it is without loading it.
        const QDir here(QCoreApplication::applicationDirPath());
        const QStringList files = here.entryList({QStringLiteral("talviren-ondemand*")});
        QCOMPARE(files.size(), 1);
        const QJsonObject meta = QPluginLoader(here.filePath(files.first())).metaData();
        QCOMPARE(meta.value(QStringLiteral("IID")).toString(),
                 QStringLiteral("fr.example.Talviren.OnDemand/1.0"));
    }

    void opensAnSvgPicture() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("square.svg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                   "<rect width='20' height='10' fill='#ff0000'/></svg>");
        file.close();
        const std::unique_ptr<VectorPicture> picture = openVectorPicture(path);
        QVERIFY(picture);
        QCOMPARE(picture->defaultSize(), QSize(20, 10));
        const QImage image = renderVectorPicture(*picture, QSize(40, 20));
        QCOMPARE(image.pixelColor(20, 10), QColor(255, 0, 0));
        QVERIFY(!openVectorPicture(dir.filePath(QStringLiteral("missing.svg"))));
    }
};

QTEST_MAIN(TestVectorPicture)
#include "tst_vectorpicture.moc"
