// The buttons' pictures: each kind shows its own, drawn and distinct from the others, and the
// Export picture its grey twin when disabled.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "controls/ButtonPictures.h"
#include "controls/KindButton.h"

namespace {

QImage Picture(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(16, mode).toImage();
}

bool Drawn(const QImage& image) {
    if (image.size() != QSize(16, 16)) return false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) return true;
        }
    }
    return false;
}

TEST(ButtonPicturesTest, EachKindShowsItsOwnDrawnPicture) {
    const struct {
        ButtonKind Kind;
        QIcon Expected;
    } kinds[] = {
        {ButtonKind::Yes, TickPicture()},
        {ButtonKind::Cancel, CrossPicture()},
        {ButtonKind::Close, DoorPicture()},
    };
    std::vector<QImage> seen;
    for (const auto& k : kinds) {
        KindButton button;
        button.SetKind(k.Kind);
        const QImage shown = Picture(button.icon());
        EXPECT_TRUE(Drawn(shown)) << static_cast<int>(k.Kind);
        EXPECT_EQ(shown, Picture(k.Expected)) << static_cast<int>(k.Kind);
        for (const QImage& other : seen) EXPECT_NE(shown, other) << static_cast<int>(k.Kind);
        seen.push_back(shown);
    }
    // None keeps the picture the button has.
    KindButton button;
    button.SetKind(ButtonKind::Close);
    button.SetKind(ButtonKind::None);
    EXPECT_EQ(Picture(button.icon()), seen.back());
}

TEST(ButtonPicturesTest, TheExportPictureHasAGreyTwinWhenDisabled) {
    const QIcon icon = ExportPicture();
    const QImage normal = Picture(icon);
    const QImage disabled = Picture(icon, QIcon::Disabled);
    EXPECT_TRUE(Drawn(normal));
    EXPECT_TRUE(Drawn(disabled));
    EXPECT_NE(normal, disabled);
    for (int y = 0; y < disabled.height(); ++y) {
        for (int x = 0; x < disabled.width(); ++x) {
            const QRgb pixel = disabled.pixel(x, y);
            if (qAlpha(pixel) == 0) continue;
            EXPECT_EQ(qRed(pixel), qGreen(pixel)) << x << "," << y;
            EXPECT_EQ(qGreen(pixel), qBlue(pixel)) << x << "," << y;
        }
    }
}

}  // namespace
