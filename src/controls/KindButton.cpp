#include "KindButton.h"

#include "ButtonPictures.h"

KindButton::KindButton(QWidget* parent) : QPushButton(parent) {
    setIconSize(QSize(16, 16));
    connect(this, &QPushButton::clicked, this, [this] {
        if (kind_ == ButtonKind::Close) window()->close();
    });
}

void KindButton::SetKind(ButtonKind kind) {
    kind_ = kind;
    switch (kind) {
        case ButtonKind::Yes:
            setIcon(TickPicture());
            break;
        case ButtonKind::Cancel:
            setIcon(CrossPicture());
            break;
        case ButtonKind::Close:
            setIcon(DoorPicture());
            break;
        case ButtonKind::None:
            break;
    }
    setDefault(IsDefault());
    emit KindChanged();
}
