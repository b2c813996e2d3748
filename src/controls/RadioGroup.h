// A group box of radio buttons in one column, one of them chosen: the chosen item's index,
// and Click when the user chooses an item.
#pragma once

#include <QStringList>
#include <vector>

#include "GroupBox.h"

class QButtonGroup;
class QRadioButton;

class RadioGroup : public GroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ Items WRITE SetItems)
    Q_PROPERTY(int itemIndex READ ItemIndex WRITE SetItemIndex)

  public:
    explicit RadioGroup(QWidget* parent = nullptr);

    QStringList Items() const;
    void SetItems(const QStringList& items);
    // -1 when no item is chosen. Kept across a change of the items, which may come later.
    int ItemIndex() const { return index_; }
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const;

  signals:
    void Click();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // The arrow keys move the focus to the next or previous item first and then choose it, so
    // that Click's handler may move the focus on.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Arrange();
    void Check();

    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
    int index_ = -1;
};
