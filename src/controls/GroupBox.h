// A group box drawn as the classic one: its frame runs through the middle of the caption's
// line, the caption interrupting it near the left, so that boxes placed inside one (a radio
// group below its caption) sit inside its frame. Qt's styles draw the caption above the frame.
#pragma once

#include <QGroupBox>

class GroupBox : public QGroupBox {
    Q_OBJECT

  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
