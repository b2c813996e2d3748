#include "BenchWindow.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "controls/DirectoryListBox.h"
#include "platform/FileSystem.h"

BenchWindow::BenchWindow(FileSystem& fs, const std::string& folder) : fs_(fs) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application_ = std::make_unique<QApplication>(argc_, argv_);
    app_ = std::make_unique<AnsweringServices>();
    form_ = std::make_unique<TMain_Form>(
        MainServices{fs, regional_, clock_, collator_, *app_, writer_});
    form_->show();
    Child<DirectoryListBox>("DirectoryListBox1").SetDirectory(folder);
}

BenchWindow::~BenchWindow() = default;

void BenchWindow::Click(const char* name) {
    // A click comes after the program waited for input, which lets go of what it held.
    fs_.Idle(false);
    Child<QAbstractButton>(name).click();
}

int BenchWindow::AnsweringServices::RunModal(QDialog&) {
    return QMessageBox::Ok;
}
