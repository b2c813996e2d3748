#include "About.h"

#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

#include "FormFont.h"
#include "ProgramIcon.h"
#include "ui_About.h"

namespace {

constexpr int kClientWidth = 298;
constexpr int kClientHeight = 213;

// The box was laid out for a narrower font than a host may have: a label too small for its
// text grows about its centre, so that the texts stay centred in the panel.
void FitAboutCentre(QLabel& label) {
    const QSize needed = label.sizeHint();
    const int wider = std::max(0, needed.width() - label.width());
    const int taller = std::max(0, needed.height() - label.height());
    label.setGeometry(label.geometry().adjusted(-wider / 2, 0, wider - wider / 2, taller));
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setFont(FormFont(11, false));
    setFixedSize(kClientWidth, kClientHeight);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::setVisible(bool visible) {
    if (visible && ui == nullptr) MakeControls();
    QDialog::setVisible(visible);
}

void TAboutBox::MakeControls() {
    ui = std::make_unique<Ui::TAboutBox>();
    ui->setupUi(this);
    ui->ProductName->setFont(FormFont(19, true));
    for (QLabel* label : {ui->ProductName, ui->Version, ui->Copyright, ui->Contact}) {
        FitAboutCentre(*label);
    }
    ui->ProgramIcon->setPixmap(ProgramIconPixmap());
    connect(ui->OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

void TAboutBox::OKButtonClick() {
    hide();
}

// Here the window's frame is known.
void TAboutBox::showEvent(QShowEvent* event) {
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        if (const QScreen* shown = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(shown->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}
