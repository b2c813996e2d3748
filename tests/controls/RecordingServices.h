// Application services for tests: message boxes and dialogs are recorded (and answered)
// instead of shown, and beeps are counted.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <functional>
#include <vector>

#include "controls/ApplicationServices.h"

class RecordingServices : public ApplicationServices {
  public:
    struct Box {
        QMessageBox::Icon Icon;
        QString Title;
        QString Text;
        QMessageBox::StandardButtons Buttons;
    };

    RecordingServices() : ApplicationServices("Brackenfell") {}

    void Beep() override { ++Beeps; }
    int RunModal(QDialog& dialog) override {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            Boxes.push_back({box->icon(), box->windowTitle(), box->text(), box->standardButtons()});
            if (OnBox) OnBox();
            return QMessageBox::Ok;
        }
        return OnDialog ? OnDialog(dialog) : QDialog::Rejected;
    }

    std::vector<Box> Boxes;
    int Beeps = 0;
    // Runs while a message box would be open.
    std::function<void()> OnBox;
    // Answers any other dialog; without it every dialog is cancelled.
    std::function<int(QDialog&)> OnDialog;
};
