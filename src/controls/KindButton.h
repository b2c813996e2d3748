// A push button of a kind, with the kind's picture and role: Yes is the window's default
// button, Cancel its cancel button, Close closes its window; None is a plain picture button.
#pragma once

#include <QPushButton>

enum class ButtonKind { None, Yes, Cancel, Close };

class KindButton : public QPushButton {
    Q_OBJECT

  public:
    explicit KindButton(QWidget* parent = nullptr);

    ButtonKind Kind() const { return kind_; }
    // Sets the kind's picture and role; None keeps the picture the button has.
    void SetKind(ButtonKind kind);

    // Enter presses the default button, Esc the cancel button (see DialogKeys).
    bool IsDefault() const { return kind_ == ButtonKind::Yes; }
    bool IsCancel() const { return kind_ == ButtonKind::Cancel; }

  signals:
    // The kind changed, and with it perhaps which button of the window looks like the default.
    void KindChanged();

  private:
    ButtonKind kind_ = ButtonKind::None;
};
