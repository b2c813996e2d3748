// The About box: a small dialog shown without being modal, created hidden with the main
// window and owned by it, so that closing the main window ends the program.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TAboutBox;
}

class TAboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit TAboutBox(QWidget* parent);
    ~TAboutBox() override;

    std::unique_ptr<Ui::TAboutBox> ui;
};
