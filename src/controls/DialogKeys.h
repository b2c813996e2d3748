// Gives a main window the keyboard of a dialog: Enter presses the focused push button or else
// the default button, Esc the cancel button, and accelerator letters press their buttons.
#pragma once

#include <QObject>

class QAbstractButton;
class QKeyEvent;
class QWidget;
class KindButton;

// Qt gives default and cancel buttons only inside a QDialog, and fires neither of two
// shortcuts that clash; so the window's keys are routed here. A key reaches this filter only
// when the focused control did not take it. An accelerator works with Alt, and alone when
// the focused control takes no typed characters; buttons come before the menu bar, and of two
// buttons with the same letter the one created first takes it.
class DialogKeys : public QObject {
  public:
    // Installs itself as an event filter of `window`, which owns it.
    explicit DialogKeys(QWidget& window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAbstractButton* AcceleratorButton(const QKeyEvent& key) const;
    KindButton* ButtonWithRole(bool (KindButton::*role)() const) const;
    bool Press(QAbstractButton* button) const;

    QWidget& window_;
};
