#include "PathLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "NameDrawing.h"

void PathLabel::SetRoom(int width) {
    room_ = width;
    setMask(QRegion(0, 0, width, height()));
    update();
}

bool PathLabel::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QLabel::event(event);
    if (text().trimmed().isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), NameToolTip({text()}),
                           this, rect());
    }
    return true;
}

void PathLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect contents = contentsRect();
    const int room = std::min(room_ - contents.left(), contents.width());
    DrawNameCentred(painter, QRect(contents.left(), contents.top(), room, contents.height()),
                    ElideName(text(), font(), room));
}
