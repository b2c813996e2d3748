// The radio group: the chosen item survives items set after the index (as the window's
// description does), and a click anywhere on an item's row chooses it and raises Click.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include "controls/RadioGroup.h"

namespace {

TEST(RadioGroupTest, TheIndexSetBeforeTheItemsIsKept) {
    RadioGroup group;
    group.SetItemIndex(0);
    group.SetItems({"All Files", "Only specific files"});
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_TRUE(group.Button(0)->isChecked());
    group.SetItemIndex(5);
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_FALSE(group.Button(0)->isChecked());
}

TEST(RadioGroupTest, AClickAnywhereOnAnItemsRowChoosesIt) {
    RadioGroup group;
    group.setGeometry(8, 16, 185, 57);
    group.SetItems({"All", "Only specific files"});
    group.SetItemIndex(1);
    int clicks = 0;
    QObject::connect(&group, &RadioGroup::Click, [&] { ++clicks; });
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));
    QRadioButton& all = *group.Button(0);
    // Far right of the short caption "All", where a plain radio button would not react.
    QTest::mouseClick(&all, Qt::LeftButton, {}, QPoint(all.width() - 3, all.height() / 2));
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
