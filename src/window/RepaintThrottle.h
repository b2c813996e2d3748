// Carries out a widget's pending repaint at once, but at most about 30 times a second, so a
// walk that asks after every entry is not slowed down by the painting.
#pragma once

#include <QElapsedTimer>

class QWidget;

class RepaintThrottle {
  public:
    explicit RepaintThrottle(QWidget& widget) : widget_(widget) {}

    // The next Tick repaints whatever the time.
    void Reset() { last_.invalidate(); }
    // Repaints when the last repaint is older than one frame.
    void Tick() {
        if (!last_.isValid() || last_.elapsed() >= kFrameMs) Repaint();
    }
    // Repaints now.
    void Repaint();

  private:
    static constexpr qint64 kFrameMs = 33;

    QWidget& widget_;
    QElapsedTimer last_;
};
