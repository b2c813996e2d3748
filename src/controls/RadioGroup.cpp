#include "RadioGroup.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>
#include <algorithm>

namespace {

// An item of the group reacts to a click anywhere on its row, not only on its circle and text.
class GroupButton : public QRadioButton {
  public:
    using QRadioButton::QRadioButton;

  protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

RadioGroup::RadioGroup(QWidget* parent) : GroupBox(parent), group_(new QButtonGroup(this)) {
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) index_ = id;
    });
    connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::Click);
}

QStringList RadioGroup::Items() const {
    QStringList items;
    for (const QRadioButton* button : buttons_) items.append(button->text());
    return items;
}

void RadioGroup::SetItems(const QStringList& items) {
    for (QRadioButton* button : buttons_) delete button;
    buttons_.clear();
    for (const QString& text : items) {
        auto* button = new GroupButton(text, this);
        group_->addButton(button, static_cast<int>(buttons_.size()));
        button->installEventFilter(this);
        buttons_.push_back(button);
        button->show();
    }
    Check();
    Arrange();
}

void RadioGroup::SetItemIndex(int index) {
    index_ = Button(index) != nullptr || buttons_.empty() ? index : -1;
    Check();
}

// Shows index_ as the one checked button, or none.
void RadioGroup::Check() {
    if (QRadioButton* button = Button(index_)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

QRadioButton* RadioGroup::Button(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index] : nullptr;
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    int step = 0;
    if (key.key() == Qt::Key_Down || key.key() == Qt::Key_Right) step = 1;
    if (key.key() == Qt::Key_Up || key.key() == Qt::Key_Left) step = -1;
    const auto from = std::find(buttons_.begin(), buttons_.end(), watched);
    if (step == 0 || from == buttons_.end()) return false;
    QRadioButton* const to = Button(static_cast<int>(from - buttons_.begin()) + step);
    if (to != nullptr && to->isEnabled()) {
        to->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        to->click();
    }
    return true;
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    GroupBox::resizeEvent(event);
    Arrange();
}

// The items share the box's height evenly, inside its frame.
void RadioGroup::Arrange() {
    if (buttons_.empty()) return;
    const QRect inside = contentsRect().adjusted(8, 2, -8, -2);
    const int step = inside.height() / static_cast<int>(buttons_.size());
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setGeometry(inside.left(), inside.top() + static_cast<int>(i) * step,
                                 inside.width(), step);
    }
}
