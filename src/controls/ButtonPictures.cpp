#include "ButtonPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <utility>

#include "IconWhenDrawn.h"

namespace {

constexpr int kSide = 16;

QPixmap Draw(const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return pixmap;
}

QIcon Single(std::function<void(QPainter&)> paint) {
    return IconWhenDrawn([paint = std::move(paint)] { return QIcon(Draw(paint)); });
}

// The Export picture in one set of colours: page, its text lines, and the arrow.
struct ExportColours {
    QColor Page, Edge, Lines, Arrow, ArrowEdge;
};

void DrawExport(QPainter& p, const ExportColours& c) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(c.Edge);
    p.setBrush(c.Page);
    p.drawRect(1, 1, 9, 13);
    p.setPen(c.Lines);
    for (int y = 4; y <= 11; y += 2) p.drawLine(3, y, 8, y);
    QPainterPath arrow;
    arrow.moveTo(6, 7);
    arrow.lineTo(10, 7);
    arrow.lineTo(10, 4);
    arrow.lineTo(15, 8.5);
    arrow.lineTo(10, 13);
    arrow.lineTo(10, 10);
    arrow.lineTo(6, 10);
    arrow.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.ArrowEdge, 1));
    p.setBrush(c.Arrow);
    p.drawPath(arrow);
}

}  // namespace

QIcon TickPicture() {
    return Single([](QPainter& p) {
        QPainterPath tick;
        tick.moveTo(2.5, 8.5);
        tick.lineTo(6.5, 12.5);
        tick.lineTo(13.5, 3.5);
        p.setPen(QPen(QColor(0, 128, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    });
}

QIcon CrossPicture() {
    return Single([](QPainter& p) {
        p.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    });
}

QIcon DoorPicture() {
    return Single([](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        // The frame, with the dark doorway behind the open leaf.
        p.setPen(QColor(64, 64, 64));
        p.setBrush(QColor(32, 32, 32));
        p.drawRect(3, 1, 10, 14);
        // The leaf, swung open towards the viewer.
        const QPointF leaf[] = {{3, 1}, {9, 3}, {9, 16}, {3, 15}};
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(96, 48, 0));
        p.setBrush(QColor(192, 128, 48));
        p.drawPolygon(leaf, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 215, 0));
        p.drawEllipse(QPointF(7.5, 9), 0.9, 0.9);
    });
}

QIcon ExportPicture() {
    return IconWhenDrawn([] {
        QIcon icon;
        icon.addPixmap(Draw([](QPainter& p) {
                           DrawExport(p, {Qt::white, QColor(64, 64, 64), QColor(0, 0, 160),
                                          QColor(220, 0, 0), QColor(128, 0, 0)});
                       }),
                       QIcon::Normal);
        icon.addPixmap(
            Draw([](QPainter& p) {
                DrawExport(p, {QColor(224, 224, 224), QColor(128, 128, 128), QColor(160, 160, 160),
                               QColor(176, 176, 176), QColor(128, 128, 128)});
            }),
            QIcon::Disabled);
        return icon;
    });
}
