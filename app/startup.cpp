#include "app/startup.h"

#include "app/credits.h"
#include "app/programme.h"
#include "reference/formules.h"
#include "reference/propos.h"
#include "report/impression.h"
#include "widgets/failure.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

namespace talviren {

QString errorBoxMessage(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showDefaultErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, credits::kApplicationTitle, errorBoxMessage(message),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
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
    // The title is the main window's own (and so its taskbar entry's) and the error box's
    // caption; it is not set as the display name, which Qt would append to every other
    // window's title ("Confirmation — TALVIREN Version 1.0").
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.svg")));
    installFrenchTranslations(app);
    setFailurePresenter(showDefaultErrorBox);
}

ProgramObjects::ProgramObjects() {
    main_ = std::make_unique<Tprogramform>();
    programform = main_.get();
    about_ = std::make_unique<TProposForm>();
    ProposForm = about_.get();
    formulas_ = std::make_unique<TFormuleForm>();
    FormuleForm = formulas_.get();
    report_ = std::make_unique<TQuickReportImage>();
    QuickReportImage = report_.get();
}

ProgramObjects::~ProgramObjects() = default;

} // namespace talviren
