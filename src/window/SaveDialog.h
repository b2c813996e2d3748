// The program's save dialog: Qt's own file dialog, placed centred with a third of the free
// screen height above it, refusing a name in a folder that does not exist, keeping no settings.
#pragma once

#include <QFileDialog>
#include <QString>

class ApplicationServices;

class SaveDialog : public QFileDialog {
    Q_OBJECT

  public:
    SaveDialog(ApplicationServices& app, QWidget* parent);

    // The full name confirmed at the last showing that was not cancelled; empty before.
    const QString& FileName() const { return fileName_; }

    // Shows the dialog modally, offering FileName. True, with FileName set to the chosen
    // name, when the user confirms a name.
    bool Execute();

  protected:
    void accept() override;
    // Placed here, when the dialog has the size it is shown with.
    void showEvent(QShowEvent* event) override;

  private:
    void OfferFileName();
    void Place();

    ApplicationServices& app_;
    QString fileName_;
};
