#include "RepaintThrottle.h"

#include <QWidget>

void RepaintThrottle::Repaint() {
    widget_.repaint();
    last_.start();
}
