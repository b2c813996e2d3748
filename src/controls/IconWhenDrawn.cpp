#include "IconWhenDrawn.h"

#include <QIconEngine>
#include <QPainter>
#include <optional>
#include <utility>

namespace {

class MadeWhenDrawn : public QIconEngine {
  public:
    explicit MadeWhenDrawn(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (!made_) return size.boundedTo(size.transposed());
        return made_->actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Made().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Made().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Made().availableSizes(mode, state);
    }
    QString iconName() override { return Made().name(); }
    bool isNull() override { return made_ && made_->isNull(); }
    QIconEngine* clone() const override { return new MadeWhenDrawn(*this); }

  private:
    const QIcon& Made() {
        if (!made_) made_ = make_();
        return *made_;
    }

    std::function<QIcon()> make_;
    std::optional<QIcon> made_;
};

}  // namespace

QIcon IconWhenDrawn(std::function<QIcon()> make) {
    return QIcon(new MadeWhenDrawn(std::move(make)));
}
