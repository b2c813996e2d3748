#include "Main.h"
#include "controls/ApplicationServices.h"

void TMain_Form::RunTopFolderSummary() {
    Services.App.Cursor().Restore();
}

void TMain_Form::ScanTopFolders() {}

void TMain_Form::CollapseDoubleSeparator() {}

void TMain_Form::ReportCompletion() {}

Action TMain_Form::Ftw1ProcessFile(const std::string&, const TSearchRec&) {
    return true;
}
