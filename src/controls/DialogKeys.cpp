#include "DialogKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QWidget>

#include "KindButton.h"

namespace {

bool Usable(const QWidget* widget) {
    return widget->isVisible() && widget->isEnabled();
}

bool IsEnter(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsLetterOrDigit(int key) {
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

}  // namespace

DialogKeys::DialogKeys(QWidget& window) : QObject(&window), window_(window) {
    window_.installEventFilter(this);
    qApp->installEventFilter(this);
    for (QPushButton* button : window_.findChildren<QPushButton*>()) {
        if (button->window() == &window_) pushButtons_.emplace_back(button);
    }
    for (KindButton* button : window_.findChildren<KindButton*>()) {
        connect(button, &KindButton::KindChanged, this, &DialogKeys::ShowDefaultLook);
    }
    connect(qApp, &QApplication::focusChanged, this, &DialogKeys::ShowDefaultLook);
    ShowDefaultLook();
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Show) {
        // Qt draws the focus frame only once the keyboard has moved the focus, and forgets that
        // whenever the window is shown: the window shows where Enter goes from its first paint.
        window_.setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
    }
    if (AltAccelerator(watched, event)) return true;
    if (watched != &window_ || event->type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (IsEnter(key)) {
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (focused != nullptr && window_.isAncestorOf(focused)) return Press(focused);
        return Press(ButtonWithRole(&KindButton::IsDefault));
    }
    if (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier) {
        return Press(ButtonWithRole(&KindButton::IsCancel));
    }
    return Press(AcceleratorButton(key));
}

bool DialogKeys::AltAccelerator(QObject* watched, QEvent* event) const {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr || widget->window() != &window_) return false;
    auto& key = static_cast<QKeyEvent&>(*event);
    if (key.modifiers() != Qt::AltModifier) return false;
    QAbstractButton* const button = AcceleratorButton(key);
    if (button == nullptr) return false;
    if (type == QEvent::ShortcutOverride) {
        // The key is the window's: the menu bar's shortcut does not take it, and the key press
        // that follows comes here first.
        key.accept();
        return true;
    }
    return Press(button);
}

QAbstractButton* DialogKeys::AcceleratorButton(const QKeyEvent& key) const {
    if (key.modifiers() != Qt::AltModifier && key.modifiers() != Qt::NoModifier) return nullptr;
    if (!IsLetterOrDigit(key.key())) return nullptr;
    const QKeySequence wanted(Qt::AltModifier | Qt::Key(key.key()));
    // findChildren lists the window's buttons in the order they were created.
    for (QAbstractButton* button : window_.findChildren<QAbstractButton*>()) {
        if (Usable(button) && QKeySequence::mnemonic(button->text()) == wanted) return button;
    }
    return nullptr;
}

KindButton* DialogKeys::ButtonWithRole(bool (KindButton::*role)() const) const {
    for (KindButton* button : window_.findChildren<KindButton*>()) {
        if (Usable(button) && (button->*role)()) return button;
    }
    return nullptr;
}

void DialogKeys::ShowDefaultLook() const {
    // The window's own focus, which it keeps while another window is active.
    auto* focused = qobject_cast<QPushButton*>(window_.focusWidget());
    for (QPushButton* button : pushButtons_) {
        if (button == nullptr) continue;
        const auto* kind = qobject_cast<const KindButton*>(button);
        button->setDefault(focused != nullptr ? button == focused
                                              : kind != nullptr && kind->IsDefault());
    }
}

bool DialogKeys::Press(QAbstractButton* button) const {
    if (button == nullptr) return false;
    button->click();
    return true;
}
