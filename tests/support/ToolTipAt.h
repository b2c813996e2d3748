// Asks a widget for its tooltip at a point, as the pointer resting there does.
#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

// The tooltip that `widget` shows at `at`, or an empty text when it shows none.
inline QString ToolTipAt(QWidget& widget, QPoint at) {
    // QToolTip::hideText lets the last tip linger a moment; this one is gone at once.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "qtooltip_label") window->hide();
    }
    QHelpEvent help(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QCoreApplication::sendEvent(&widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}
