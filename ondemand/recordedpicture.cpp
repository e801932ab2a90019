/*
 * Stores a vector picture as a file of painter commands and plays it back into a rectangle.
 * writeRecordedPicture draws the picture once at its natural size and streams a mark, that size
 * and the commands. openRecordedPicture reads them in the same order and checks them before it
 * makes a RecordedPicture, so writer and reader must change together.
 */
#include "ondemand/recordedpicture.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace talviren {
namespace {

constexpr quint32 kMark = 0x54565251; // "TVRQ"

} // namespace

QString recordedPicturePath(const QString& source) {
    const QFileInfo info(source);
    // ":/pictures/disc-propos.svg" gives ":/pictures/recorded/disc-propos.qpic"; only the last
    // suffix goes, so "a.b.svg" keeps "a.b".
    return info.path() + QStringLiteral("/recorded/") + info.completeBaseName() +
           QStringLiteral(".qpic");
}

bool writeRecordedPicture(VectorPicture& picture, const QString& path) {
    const QSize natural = picture.defaultSize();
    if (natural.isEmpty())
        return false;
    QPicture recording;
    QPainter painter(&recording);
    painter.setRenderHint(QPainter::Antialiasing);
    picture.render(painter, QRectF(QPointF(0, 0), QSizeF(natural)));
    // The recording is complete only once the painter has ended, so this must come before it is
    // streamed.
    if (!painter.end())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMark << natural << recording;
    // Buffered bytes can still fail to reach the disk, which the stream's status alone would not
    // show.
    return out.status() == QDataStream::Ok && file.flush();
}

void RecordedPicture::render(QPainter& painter, const QRectF& bounds) {
    const QSize natural = defaultSize();
    if (natural.isEmpty() || bounds.isEmpty())
        return;
    painter.save();
    painter.translate(bounds.topLeft());
    painter.scale(bounds.width() / natural.width(), bounds.height() / natural.height());
    // A QPicture plays itself back scaled by the device's resolution over its own (the
    // screen's): on paper the printer's resolution, which `bounds` holds already. That
    // scale is undone here, so the picture fills `bounds` on every device.
    const QPaintDevice* device = painter.device();
    // Recorded at 96 dpi and printed at 1200, this is 96 / 1200 = 0.08, which cancels the
    // playback's 12.5; in whole numbers it would be 0.
    painter.scale(double(recording_.logicalDpiX()) / device->logicalDpiX(),
                  double(recording_.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(QPointF(0, 0), recording_);
    painter.restore();
}

std::unique_ptr<RecordedPicture> openRecordedPicture(const QString& source) {
    QFile file(recordedPicturePath(source));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 mark = 0;
    QSize natural;
    QPicture recording;
    in >> mark;
    if (in.status() != QDataStream::Ok || mark != kMark)
        return nullptr;
    in >> natural >> recording;
    if (in.status() != QDataStream::Ok || natural.isEmpty() || recording.isNull())
        return nullptr;
    return std::make_unique<RecordedPicture>(recording, natural);
}

} // namespace talviren
