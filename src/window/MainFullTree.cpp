#include "Main.h"
#include "controls/ApplicationServices.h"

void TMain_Form::RunFullTreeReport() {
    Services.App.Cursor().Restore();
}

void TMain_Form::TreeScanner1DirectoryFound(TTreeScanner&) {}

void TMain_Form::TreeScanner1FileFound(TTreeScanner&) {}

void TMain_Form::TreeScanner1DirectoryDone(TTreeScanner&) {}

void TMain_Form::TreeScanner2DirectoryFound(TTreeScanner&) {}

void TMain_Form::CountSubFolders() {}

void TMain_Form::FinishFolderRow() {}
