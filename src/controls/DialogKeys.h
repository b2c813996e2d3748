// Gives a main window the keyboard of a dialog: Enter presses the focused push button or else
// the default button, Esc the cancel button, and accelerator letters press their buttons; the
// button Enter presses is the one drawn as the default, and the focus frame shows from the start.
#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QAbstractButton;
class QKeyEvent;
class QPushButton;
class QWidget;
class KindButton;

// Qt gives default and cancel buttons only inside a QDialog, and fires neither of two
// shortcuts that clash; so the window's keys are routed here. Alt+letter is taken before any
// control of the window sees it, so that an edit field or a list never types or searches its
// letter; Enter, Esc and a letter alone arrive only when the focused control did not take
// them. An accelerator works with Alt, and alone when the focused control takes no typed
// characters; buttons come before the menu bar, and of two buttons with the same letter the
// one created first takes it. Qt draws the default look only where setDefault put it; here it
// goes with the focus to a push button and back to the default button when the focus moves on to
// any other control.
class DialogKeys : public QObject {
  public:
    // Installs itself as an event filter of `window`, which owns it, and of the application.
    explicit DialogKeys(QWidget& window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Alt+letter on its way to a control of the window.
    bool AltAccelerator(QObject* watched, QEvent* event) const;
    QAbstractButton* AcceleratorButton(const QKeyEvent& key) const;
    KindButton* ButtonWithRole(bool (KindButton::*role)() const) const;
    bool Press(QAbstractButton* button) const;
    // The focused push button of the window looks like the default, or else its default button.
    void ShowDefaultLook() const;

    QWidget& window_;
    // The window's own push buttons, found once: the focus also changes while a box of the
    // window is being destroyed, when its children can no longer be searched.
    std::vector<QPointer<QPushButton>> pushButtons_;
};
