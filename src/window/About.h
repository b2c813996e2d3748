// The About box: a small dialog shown without being modal, created hidden with the main
// window and owned by it, so that closing the main window ends the program. Its controls are
// made when it is first shown: their fonts are not the main window's, and each font costs a
// font file's loading at its first use.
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

    // The controls, named as in About.ui (ui->OKButton, ui->ProgramIcon, ...); none until the
    // box is first shown.
    std::unique_ptr<Ui::TAboutBox> ui;

    // Hides the box; it stays for the next About command.
    void OKButtonClick();

    void setVisible(bool visible) override;

  protected:
    // Centres the box on the screen the first time; later it comes back where it was left.
    void showEvent(QShowEvent* event) override;

  private:
    void MakeControls();

    bool placed_ = false;
};
