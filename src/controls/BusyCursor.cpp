#include "BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

void BusyCursor::Show() {
    if (pushed_ > 0) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++pushed_;
}

void BusyCursor::Restore() {
    for (; pushed_ > 0; --pushed_) QGuiApplication::restoreOverrideCursor();
}
