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
    const int lineHeight = fontMetrics().height();
    // On one line, centred in the label's height, as a label draws its text.
    const QRect line(contents.left(), contents.top() + (contents.height() - lineHeight) / 2, room,
                     lineHeight);
    DrawName(painter, line, ElideName(text(), font(), room));
}
