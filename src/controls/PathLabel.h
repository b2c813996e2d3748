// A label that shows a path on one line within the room the controls beside it leave: a path
// too long for it is shortened in its middle with "…", bytes a name cannot hold are drawn as
// the folder list draws them, and the whole path is its tooltip.
#pragma once

#include <QLabel>

class PathLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

    // The width from the label's left edge that its text may take; the rest neither draws nor
    // takes the mouse, so the controls there stay whole and clickable.
    void SetRoom(int width);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    int room_ = QWIDGETSIZE_MAX;
};
