// An icon made when first drawn: nothing is made until a picture is asked for, a measure
// before that fits the size asked, and from then on every answer is the made icon's, made once
// for the icon and its copies.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <functional>

#include "controls/IconWhenDrawn.h"

namespace {

QIcon TwoSides() {
    QIcon icon;
    QPixmap small(16, 16);
    small.fill(Qt::red);
    QPixmap large(32, 32);
    large.fill(Qt::blue);
    icon.addPixmap(small);
    icon.addPixmap(large);
    return icon;
}

QImage Painted(const QIcon& icon, const QRect& rect) {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect);
    return image;
}

class IconWhenDrawnTest : public ::testing::Test {
  protected:
    int made = 0;
    const QIcon expected = TwoSides();
    QIcon icon = IconWhenDrawn([this] {
        ++made;
        return expected;
    });
};

TEST_F(IconWhenDrawnTest, NothingIsMadeUntilAPictureIsAskedFor) {
    const QIcon copy = icon;
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.actualSize(QSize(14, 14)), QSize(14, 14));
    EXPECT_EQ(icon.actualSize(QSize(20, 14)), QSize(14, 14));
    EXPECT_EQ(made, 0);
}

TEST_F(IconWhenDrawnTest, EachWayOfAskingGivesTheMadeIconsAnswerAndMakesItOnce) {
    const struct {
        const char* Name;
        std::function<bool(const QIcon&)> SameAsMade;
    } cases[] = {
        {"pixmap at a side it has",
         [this](const QIcon& i) {
             return i.pixmap(16).toImage() == expected.pixmap(16).toImage();
         }},
        {"pixmap between its sides",
         [this](const QIcon& i) {
             return i.pixmap(24).toImage() == expected.pixmap(24).toImage();
         }},
        {"pixmap at twice the pixels",
         [this](const QIcon& i) {
             return i.pixmap(QSize(16, 16), 2.0).toImage() ==
                    expected.pixmap(QSize(16, 16), 2.0).toImage();
         }},
        {"disabled pixmap",
         [this](const QIcon& i) {
             return i.pixmap(16, QIcon::Disabled).toImage() ==
                    expected.pixmap(16, QIcon::Disabled).toImage();
         }},
        {"painted",
         [this](const QIcon& i) {
             return Painted(i, {2, 3, 30, 20}) == Painted(expected, {2, 3, 30, 20});
         }},
        {"its sides",
         [this](const QIcon& i) { return i.availableSizes() == expected.availableSizes(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        made = 0;
        icon = IconWhenDrawn([this] {
            ++made;
            return expected;
        });
        const QIcon copy = icon;
        EXPECT_TRUE(c.SameAsMade(icon));
        EXPECT_TRUE(c.SameAsMade(copy));
        EXPECT_TRUE(c.SameAsMade(icon));
        EXPECT_EQ(made, 1);
        // Once made, a measure is the made icon's too.
        EXPECT_EQ(icon.actualSize(QSize(40, 40)), QSize(32, 32));
    }
}

TEST_F(IconWhenDrawnTest, AMadeIconWithoutPicturesIsNull) {
    const QIcon empty = IconWhenDrawn([] { return QIcon(); });
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.pixmap(16).isNull());
    EXPECT_TRUE(empty.isNull());
}

}  // namespace
