#include "ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>

#include "controls/IconWhenDrawn.h"

namespace {

constexpr int kSide = 32;

void DrawBackground(QPainter& p) {
    p.setPen(QColor(0, 0, 96));
    p.setBrush(QColor(0, 64, 192));
    p.drawRoundedRect(QRectF(0.5, 0.5, kSide - 1, kSide - 1), 3, 3);
}

// A drive front across the bottom: grey case, dark slot, green lamp.
void DrawDrive(QPainter& p) {
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(2.5, 21.5, 27, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(5, 24.5, 15, 2));
    p.setBrush(QColor(0, 200, 0));
    p.drawRect(QRectF(24, 24, 3, 3));
}

// An open folder standing on the drive: the back with its tab, the front leaf tilted open.
void DrawFolder(QPainter& p) {
    QPainterPath back;
    back.moveTo(3.5, 20.5);
    back.lineTo(3.5, 8.5);
    back.lineTo(8.5, 8.5);
    back.lineTo(10.5, 10.5);
    back.lineTo(17.5, 10.5);
    back.lineTo(17.5, 20.5);
    back.closeSubpath();
    p.setPen(QColor(120, 90, 0));
    p.setBrush(QColor(220, 170, 0));
    p.drawPath(back);

    QPainterPath front;
    front.moveTo(3.5, 20.5);
    front.lineTo(6.5, 13.5);
    front.lineTo(21.5, 13.5);
    front.lineTo(17.5, 20.5);
    front.closeSubpath();
    p.setBrush(QColor(255, 225, 60));
    p.drawPath(front);
}

// A bold question mark at the top right: hook, stem and dot.
void DrawQuestionMark(QPainter& p) {
    QPainterPath hook;
    hook.moveTo(20.5, 6.5);
    hook.cubicTo(20.5, 2.5, 28.5, 2.5, 28.5, 6.5);
    hook.cubicTo(28.5, 9.5, 24.5, 9.5, 24.5, 13.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(128, 0, 0), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(hook);
    p.setPen(QPen(QColor(230, 20, 20), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(hook);
    p.setPen(QColor(128, 0, 0));
    p.setBrush(QColor(230, 20, 20));
    p.drawEllipse(QPointF(24.5, 17.5), 1.8, 1.8);
}

}  // namespace

QImage ProgramIconImage(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(static_cast<double>(side) / kSide, static_cast<double>(side) / kSide);
    DrawBackground(painter);
    DrawDrive(painter);
    DrawFolder(painter);
    DrawQuestionMark(painter);
    return image;
}

QPixmap ProgramIconPixmap() {
    return QPixmap::fromImage(ProgramIconImage(kSide));
}

QIcon ProgramIcon() {
    return IconWhenDrawn([] {
        QIcon icon;
        for (const int side : kProgramIconSides)
            icon.addPixmap(QPixmap::fromImage(ProgramIconImage(side)));
        return icon;
    });
}
