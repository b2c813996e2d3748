// The window and the report command side by side on one volume, with the same regional
// settings and clock: a scan run in the window, its files kept in `writer_`.
#pragma once

#include <QLineEdit>
#include <memory>

#include "WindowFixture.h"
#include "controls/DirectoryListBox.h"
#include "support/CommandFixture.h"

class WindowAndCommandFixture : public ::testing::Test, public CommandFixture {
  protected:
    WindowAndCommandFixture() {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        regional_.Info = EnglishLocale();
        clock_.Time = Clock.Now();
    }

    // A window that has scanned `folder`: the full-tree report (with the log option as
    // given) or the summary, with `mask` in the file-type field.
    std::unique_ptr<TMain_Form> Scanned(FileSystem& files, const std::string& folder, bool full,
                                        const std::string& mask, bool log = false) {
        writer_.Files.clear();
        auto form = std::make_unique<TMain_Form>(
            MainServices{files, regional_, clock_, Collator, app_, writer_});
        form->show();
        form->findChild<DirectoryListBox*>("DirectoryListBox1")->SetDirectory(folder);
        if (full) Click(*form, "Folder_check");
        if (log) Click(*form, "Check_Log");
        form->findChild<QLineEdit*>("File_Mask")->setText(QString::fromStdString(mask));
        Click(*form, "BtnGo");
        return form;
    }

    static void Click(TMain_Form& form, const char* name) {
        QTest::mouseClick(form.findChild<QAbstractButton*>(name), Qt::LeftButton);
    }

    FixedRegionalSettings regional_;
    FixedClock clock_;
    RecordingServices app_;
    MemoryWriter writer_;
};
