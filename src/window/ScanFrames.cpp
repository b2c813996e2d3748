#include "ScanFrames.h"

#include <QWidget>

void ScanFrames::Hold() {
    window_.setUpdatesEnabled(false);
    lastFrame_.start();
}

void ScanFrames::Tick() {
    if (!Due()) return;
    // Enabling marks the whole window for painting; repaint does it at once.
    window_.setUpdatesEnabled(true);
    window_.repaint();
    window_.setUpdatesEnabled(false);
    lastFrame_.start();
}

void ScanFrames::Release() {
    lastFrame_.invalidate();
    window_.setUpdatesEnabled(true);
}
