#include <QWidget>

#include "About.h"
#include "Main.h"

void TMain_Form::Folder_checkClick() {}

void TMain_Form::Option_GroupClick() {}

void TMain_Form::Check_LogClick() {}

void TMain_Form::About1Click() {
    AboutShown = true;
    AboutBox->show();
    AboutBox->raise();
    AboutBox->activateWindow();
}

void TMain_Form::Exit1Click() {
    close();
}
