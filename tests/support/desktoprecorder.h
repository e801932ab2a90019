#pragma once
// Stands in for the desktop's browser and mail program: while it lives, the addresses
// handed to QDesktopServices::openUrl for its schemes are recorded instead of opened.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    explicit DesktopRecorder(QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                                    QStringLiteral("mailto")})
        : schemes_(std::move(schemes)) {
        for (const QString& scheme : schemes_)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~DesktopRecorder() override {
        for (const QString& scheme : schemes_)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }

private:
    QStringList schemes_;
};
