// The main window on injected services for window tests: the in-memory volume, fixed regional
// settings and clock, recorded boxes and an in-memory writer; helpers find and drive controls.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/RecordingServices.h"
#include "controls/StringGrid.h"
#include "controls/StringListBox.h"
#include "platform/FindError.h"
#include "platform/LocalClock.h"
#include "platform/NameCollator.h"
#include "platform/RegionalSettings.h"
#include "platform/memory/MemoryVolume.h"
#include "support/MemoryWriter.h"
#include "window/Main.h"

// A count of folders as if on threads: the tree as it stood when the count began, over once
// the caller has asked `Polls` times whether it is.
class SnapshotCount : public FolderCount {
  public:
    SnapshotCount(CountedFolder counted, int polls) : counted_(std::move(counted)), polls_(polls) {}
    bool InBackground() const override { return true; }
    bool Over() const override { return ++asked_ > polls_; }
    std::size_t Found() const override { return counted_.Folders; }
    bool Finish(const std::function<bool(std::size_t)>&, CountedFolder& counted) override {
        counted = std::move(counted_);
        return true;
    }

  private:
    CountedFolder counted_;
    const int polls_;
    mutable int asked_ = 0;
};

// The in-memory volume with a hook before each space query, e.g. to make it throw; and, with
// CountPolls set, a count of folders that runs while the scan goes on.
class WindowVolume : public MemoryVolume {
  public:
    bool GetDiskFreeSpace(const std::string& root, DiskSpace& space) override {
        if (OnSpaceQuery) OnSpaceQuery(root);
        return MemoryVolume::GetDiskFreeSpace(root, space);
    }
    std::unique_ptr<FolderCount> StartCountFolders(const std::string& folder,
                                                   const NameCollator& collator) override {
        if (!CountPolls) return nullptr;
        CountedFolder counted;
        Count(folder, collator, counted);
        return std::make_unique<SnapshotCount>(std::move(counted), *CountPolls);
    }
    std::function<void(const std::string& root)> OnSpaceQuery;
    std::optional<int> CountPolls;

  private:
    // The folder-only scan's count of `folder` (ending in "\\"), its sub-folders in its order.
    void Count(const std::string& folder, const NameCollator& collator, CountedFolder& counted) {
        std::vector<std::string> names;
        TSearchRec rec;
        for (int found = FindFirst(folder + "*.*", faDirectory, rec, SearchDetail::Kind);
             found == kFindOk; found = FindNext(rec)) {
            if ((rec.Attr & faDirectory) != 0 && rec.Name != "." && rec.Name != "..") {
                names.push_back(rec.Name + '\\');
            }
        }
        FindClose(rec);
        std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
            return collator.Compare(a, b) < 0;
        });
        if (names.empty()) return;
        counted.Below = std::make_unique<FolderTree>();
        for (const std::string& name : names) {
            counted.Below->Add(name);
            CountedFolder sub;
            Count(folder + name, collator, sub);
            counted.Below->SubFolders.back().Folders = sub.Folders;
            counted.Below->SubFolders.back().Below = std::move(sub.Below);
            counted.Folders += sub.Folders;
        }
    }
};

class FixedRegionalSettings : public RegionalSettings {
  public:
    LocaleInfo Read() override { return Info; }
    LocaleInfo Info;
};

class FixedClock : public LocalClock {
  public:
    SystemTime Now() override { return Time; }
    SystemTime Time;
};

class WindowFixture : public ::testing::Test {
  protected:
    WindowFixture() {
        // Closing the window in a test must not end later event loops.
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    ~WindowFixture() override { Form.reset(); }

    // Creates the window and shows it, as the program's start does, and activates it.
    void Open() { Open(Writer); }
    // The same with another writer of files, e.g. the host's.
    void Open(FileWriter& writer) {
        Form = std::make_unique<TMain_Form>(
            MainServices{Volume, Regional, Clock, Collator, App, writer});
        Form->show();
        ASSERT_TRUE(Activate(*Form));
    }
    // Gives `window` the focus, as a click into it does; false if it never gets it.
    static bool Activate(QWidget& window) {
        window.show();
        window.activateWindow();
        return QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == window.windowHandle(); });
    }

    // A control of the window by its name.
    template <class T = QWidget>
    T& Get(const char* name) const {
        T* found = Form->findChild<T*>(name);
        if (found == nullptr) throw std::logic_error(std::string("no control ") + name);
        return *found;
    }
    void Click(const char* button) {
        QTest::mouseClick(&Get<QAbstractButton>(button), Qt::LeftButton);
    }
    // A key pressed where the keyboard focus is.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : Form.get(), key, modifiers);
    }

    StringGrid& Grid() const { return Get<StringGrid>("StringGrid1"); }
    std::string Cell(int col, int row) const { return Grid().Cell(col, row); }
    // The shown rows, header first.
    std::vector<std::vector<std::string>> Rows() const {
        std::vector<std::vector<std::string>> rows;
        for (int row = 0; row < Grid().RowCount(); ++row) {
            rows.emplace_back();
            for (int col = 0; col < Grid().ColCount(); ++col) rows.back().push_back(Cell(col, row));
        }
        return rows;
    }
    std::string Caption(const char* label) const { return Get<QLabel>(label).text().toStdString(); }
    std::vector<std::string> LogLines() const {
        const StringListBox& log = Get<StringListBox>("ListBox1");
        std::vector<std::string> lines;
        for (int i = 0; i < log.Count(); ++i) lines.emplace_back(log.Line(i));
        return lines;
    }

    WindowVolume Volume;
    FixedRegionalSettings Regional;
    FixedClock Clock;
    NameCollator Collator{"en_US"};
    RecordingServices App;
    MemoryWriter Writer;
    std::unique_ptr<TMain_Form> Form;
};
