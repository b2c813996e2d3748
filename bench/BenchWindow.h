// The program's real main window for the bench modes: offscreen, on the host's regional
// settings, clock and file writer, with every message box answered at once.
#pragma once

#include <QApplication>
#include <memory>
#include <stdexcept>
#include <string>

#include "controls/ApplicationServices.h"
#include "platform/NameCollator.h"
#include "platform/host/base/HostClock.h"
#include "platform/host/base/HostRegionalSettings.h"
#include "platform/host/writer/HostFileWriter.h"
#include "window/Main.h"

class FileSystem;

class BenchWindow {
  public:
    // Shows the window on `fs` and opens the drive path `folder` in its folder list.
    BenchWindow(FileSystem& fs, const std::string& folder);
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    TMain_Form& Form() { return *form_; }
    // Clicks the button or check box `name`, as the user does.
    void Click(const char* name);

    template <class T>
    T& Child(const char* name) {
        T* found = form_->findChild<T*>(name);
        if (found == nullptr) throw std::logic_error(std::string("no control ") + name);
        return *found;
    }

  private:
    // Closes every box as soon as it opens, as a user pressing Enter would.
    class AnsweringServices : public ApplicationServices {
      public:
        AnsweringServices() : ApplicationServices("Brackenfell") {}
        int RunModal(QDialog&) override;
    };

    FileSystem& fs_;
    int argc_ = 1;
    char name_[10] = "scanbench";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<AnsweringServices> app_;
    HostRegionalSettings regional_;
    HostClock clock_;
    const NameCollator collator_{""};
    HostFileWriter writer_;
    std::unique_ptr<TMain_Form> form_;
};
