#include "ScanFrames.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

void ScanFrames::Begin() {
    lastFrame_.start();
}

void ScanFrames::Tick() {
    if (!Due()) return;
    // Paints what is pending, and only that, as a window's immediate update does: no input is
    // handled, and the controls that did not change are not drawn again.
    LayOut();
    QCoreApplication::sendPostedEvents(&window_, QEvent::UpdateRequest);
    lastFrame_.start();
}

void ScanFrames::End() {
    lastFrame_.invalidate();
}

void ScanFrames::PaintNow() {
    LayOut();
    window_.repaint();
}

void ScanFrames::LayOut() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}
