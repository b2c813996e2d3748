// Records what a widget paints: the union of the regions of its paint events since the last
// Clear, to tell whether a change reached the screen.
#pragma once

#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }

    const QRegion& Painted() const { return painted_; }
    void Clear() { painted_ = QRegion(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted_ += static_cast<QPaintEvent*>(event)->region();
        return QObject::eventFilter(watched, event);
    }

  private:
    QRegion painted_;
};
