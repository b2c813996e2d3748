// The program's save dialog: Qt's own file dialog, placed centred with a third of the free
// screen height above it, keeping no settings. It reads a typed name as the window's drive
// paths read (TypedFileName.h; Qt's would read quotes as a list of names), and says why it
// refuses one: a folder or drive that does not exist, a name too long for the folder's file
// system, a path whose bytes its text has lost.
#pragma once

#include <QFileDialog>
#include <QString>

class ApplicationServices;
class FileSystem;
class QLineEdit;
class QPushButton;

class SaveDialog : public QFileDialog {
    Q_OBJECT

  public:
    // Drive paths are mapped through `files`.
    SaveDialog(ApplicationServices& app, FileSystem& files, QWidget* parent);

    // The full name confirmed at the last showing that was not cancelled; empty before.
    const QString& FileName() const { return fileName_; }

    // Shows the dialog modally, offering FileName. True, with FileName set to the chosen
    // name, when the user confirms a name.
    bool Execute();

  protected:
    void accept() override;
    // Keeps Save enabled for any typed name, so that a refused one gets its message.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Placed here, when the dialog has the size it is shown with.
    void showEvent(QShowEvent* event) override;

  private:
    void OfferFileName();
    void Place();
    // The full name the typed text stands for, with the default extension; empty, after a
    // message, when it is refused or opens a folder instead.
    QString ChosenName(const QString& typed);
    void Refuse(const QString& text);
    void KeepSaveEnabled();
    QPushButton* SaveButton() const;
    QLineEdit* NameEdit() const;

    ApplicationServices& app_;
    FileSystem& files_;
    QString fileName_;
    QString chosen_;  // what the last accept took
};
