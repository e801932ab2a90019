#include "app/startup.h"

#include "app/mainwindow.h"
#include "desktop/failure.h"
#include "desktop/fonts.h"
#include "desktop/modalactivation.h"
#include "product/product.h"
#include "reference/aboutwindow.h"
#include "reference/formulawindow.h"
#include "report/report.h"
#include "widgets/boxframe.h"
#include "widgets/picture.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QTranslator>

#include <memory>

namespace talviren {

namespace {

// The program's icon at the sizes a window manager asks for most (32 x 32 is the
// picture's own size), each as rendered at build time, or drawn from the picture when a
// rendering is missing; no icon engine is loaded at start-up.
QIcon programIcon() {
    const QString source = QStringLiteral(":/pictures/icon.svg");
    std::unique_ptr<VectorPicture> picture;
    QIcon icon;
    for (int side : {16, 32, 48}) {
        QImage image =
            readRenderedPicture(QStringLiteral(":/pictures/rendered/icon-%1.argb").arg(side));
        if (image.isNull()) {
            if (!picture)
                picture = openVectorPicture(source);
            if (!picture)
                continue;
            image = renderVectorPicture(*picture, QSize(side, side));
        }
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

QString errorBoxMessage(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showDefaultErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, product::applicationTitle(), errorBoxMessage(message),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    frameBox(&box);
    box.exec();
}

QTranslator* installFrenchTranslations(QApplication& app) {
    const QLocale french(QLocale::French, QLocale::France);
    const QString places[] = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QApplication::applicationDirPath() + QStringLiteral("/translations")};
    for (const QString& place : places) {
        auto* translator = new QTranslator(&app);
        if (translator->load(french, QStringLiteral("qtbase"), QStringLiteral("_"), place) &&
            QApplication::installTranslator(translator))
            return translator;
        delete translator;
    }
    return nullptr;
}

void prepareApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("TALVIREN"));
    QApplication::setDesktopFileName(QStringLiteral("fr.example.Talviren"));
    // The title is the main window's own (and so its taskbar entry's) and the error box's
    // caption; it is not set as the display name, which Qt would append to every other
    // window's title ("Confirmation — TALVIREN Version 1.0").
    QApplication::setWindowIcon(programIcon());
    installFrenchTranslations(app);
    setFailurePresenter(showDefaultErrorBox);
    new ModalActivationReturn(&app);
}

ProgramObjects::ProgramObjects() : ProgramObjects(MainWindowContext{}) {}

ProgramObjects::ProgramObjects(const MainWindowContext& context) {
    // Qt lays every new line edit out once in the application's font before the edit takes
    // its own. With the main window's font standing in as the application's while the
    // window is built, that layout needs no font of its own: no face, fallback list and
    // rendering settings looked up only to be thrown away (about 5 % of start-up).
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(sansSerifFont(11));
    MainWindowPeers peers;
    peers.showFormulas = [this] { formulas_->exec(); };
    peers.showAbout = [this] { about_->exec(); };
    peers.isPrinting = [this] { return report_->isPrinting(); };
    peers.print = [this](const ReportContents& contents) { report_->print(contents); };
    main_ = std::make_unique<MainWindow>(context, std::move(peers));
    QApplication::setFont(applicationFont);
    // The reference windows belong to the main window (its transient windows): they stay
    // above it and have no task bar entry of their own, on Windows as on Linux desktops.
    about_ = std::make_unique<AboutWindow>(AboutTexts{}, main_.get());
    formulas_ = std::make_unique<FormulaWindow>(main_.get());
    report_ = std::make_unique<Report>();
    // A close asked for during a print waits for its end.
    QObject::connect(report_.get(), &Report::printEnded, main_.get(), &MainWindow::printEnded);
}

ProgramObjects::~ProgramObjects() = default;

} // namespace talviren
